#pragma once
// On Bopsik: passes what his hit box catches to the game, and turns his animation events into
// the next pose after a pause.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::FallingFeathers {

class FeatherFall;

class BopsikHitBoxAndAnimControler : public engine::Component,
                                     public engine::ContactListener,
                                     public engine::AnimationEventListener {
public:
    engine::Handle<FeatherFall> mainReference;
    engine::Handle<engine::Animator> animator;

    /// The sad look is over: back to "idle_bopsik" 1 s later.
    void sad();
    /// He has bent down with a feather: "up_bopsik" 1 s later.
    void isDown();

    void onTriggerEnter2D(const engine::Collision2D& contact) override;
    bool onAnimationEvent(const std::string& function, const std::string& argument) override;

private:
    void playLater(const char* state);
};

}  // namespace KavoUtils::Games::FallingFeathers
