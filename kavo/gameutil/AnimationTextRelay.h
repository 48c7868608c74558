#pragma once
// Hands a character's animation events on as text events: an event "dispatchWithString" with
// argument "upDone" raises "upDone" through the TweenCallbackHelper on the same object, so the
// game that subscribed there hears the moments its animations name.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace KavoUtils::GameUtil {

class AnimationTextRelay : public engine::Component, public engine::AnimationEventListener {
public:
    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace KavoUtils::GameUtil
