#pragma once
// A physics character that flies forward at constant speed and is pushed up by a tap.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Rigidbody2D;
}

namespace KavoUtils::Characters {

/// Frozen (a kinematic body) while `dead`; `Init()` brings it to life. Alive, a primary-button
/// press adds one push of (0, `forceToAdd`) and a touch that ends adds two, unless the pointer
/// is on an object carrying a component named in `hitExceptionScriptNames` (the close button).
/// After every update the body flies at `speed` to the right, its rotation held in -45 ... 45.
class FlappyChar : public engine::Component {
public:
    std::vector<std::string> hitExceptionScriptNames{"GameCloseButton"};
    /// Upward force of one push, mass units x units/s^2, applied for one physics step.
    float forceToAdd = 2;
    /// World units per second to the right.
    float speed = 4;
    bool dead = true;
    engine::Handle<engine::Rigidbody2D> body;

    void Init() { dead = false; }
    /// Whether a hit found a collider.
    static bool checkHit(const engine::PointHit2D* hit);

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;

private:
    /// Whether the pointer is on an excepted object, so the press must not flap.
    bool pointerOnException() const;
};

}  // namespace KavoUtils::Characters
