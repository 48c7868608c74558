#pragma once
// Remembers where an object stood (and optionally its colour) and puts it back on request.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace KavoUtils::GameUtil {

class ObjectResetter : public engine::Component {
public:
    /// Scene value: also remember and restore the sprite's colour.
    bool ResetColor = false;

    /// Takes a new snapshot of world position, local scale, world rotation and, with
    /// `ResetColor`, the sprite colour; throws std::logic_error when `ResetColor` is set and the
    /// object has no sprite renderer.
    void GetOriginal();
    /// Puts the snapshot back.
    void DoReset();

    engine::Vec3 originalPosition{};
    engine::Vec3 originalScale{1, 1, 1};
    float originalRotation = 0;
    engine::Color originalColor = engine::Color::white();

protected:
    void awake() override;

private:
    engine::Handle<engine::SpriteRenderer> sRenderer;
};

}  // namespace KavoUtils::GameUtil
