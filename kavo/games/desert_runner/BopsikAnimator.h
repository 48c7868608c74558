#pragma once
// On Bopsik: his animations' events (the hang in the air, the rest on the ground, back to
// running) and the obstacles he runs into.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::DesertRunner {

class DesertRunner;

class BopsikAnimator : public engine::Component,
                       public engine::AnimationEventListener,
                       public engine::ContactListener {
public:
    static constexpr float kHangSeconds = 1.f;

    engine::Handle<DesertRunner> mainRef;
    engine::Handle<engine::Animator> bopsik;

    void delayJumpAnim();
    void afterJump();
    void delaySlideAnim();
    void afterSlide();
    void backToRun();

    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
    void onTriggerEnter2D(const engine::Collision2D& contact) override;
};

}  // namespace KavoUtils::Games::DesertRunner
