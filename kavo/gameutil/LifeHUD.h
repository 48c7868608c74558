#pragma once
// The row of hearts that counts the player's remaining tries.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace KavoUtils::GameUtil {

/// An extra reaction to a lost life, found on the HUD's object or its children.
class LifeHUDElement : public engine::Component {
public:
    virtual void LostLife() = 0;
};

class LifeHUD : public engine::Component {
public:
    /// Scene value: one heart per life, in display order.
    std::vector<engine::Handle<engine::SpriteRenderer>> hearts;
    /// Lives left; the number of hearts once the HUD is set up in its scene.
    std::int32_t _currentLifes = 5;
    std::vector<engine::Handle<LifeHUDElement>> lifeHUDElements;

    /// Loses one life: hides hearts from the last towards the first, tells the elements and
    /// returns the lives left (never below 0; 0 means the game is lost).
    std::int32_t decreaseLifes();

protected:
    void awake() override;
    void start() override;

private:
    void setUp();
    bool isSetUp_ = false;
};

}  // namespace KavoUtils::GameUtil
