#pragma once
// An oven door, driven by its animation: the opening animation ends by waiting, the door closes
// 1.5 s later, and the closing animation ends with a new raw pie in the oven.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace KavoUtils::Games::PieClock {

class PieClock;

class DoorBehavior : public engine::Component, public engine::AnimationEventListener {
public:
    // Scene values
    engine::Handle<engine::Animator> animator;
    engine::Handle<PieClock> reference;

    /// Stops the door where it is (open) and closes it 1.5 s later.
    void waitForUp();
    void goUp();
    /// The door is shut: a new raw pie is in the oven named by the digit in the animator's
    /// object name, its hour count starts again and its door takes clicks; then idles.
    void playIdle();

    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace KavoUtils::Games::PieClock
