/*
 * Passes the text of a dispatchWithString event to the object's TweenCallbackHelper; the event
 * counts as handled even when the object has no helper.
 */
#include "kavo/gameutil/AnimationTextRelay.h"

#include "engine/core/Object.h"
#include "kavo/visual/TweenCallbackHelper.h"

namespace KavoUtils::GameUtil {

bool AnimationTextRelay::onAnimationEvent(const std::string& function, const std::string& argument) {
    if (function != "dispatchWithString") return false;
    if (auto* helper = object().getComponent<KavoUtils::Visual::TweenCallbackHelper>())
        helper->dispatchWithString(argument);
    return true;
}

}  // namespace KavoUtils::GameUtil
