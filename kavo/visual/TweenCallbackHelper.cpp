/*
 * Each dispatch method serves one event of its own and does nothing while that event has no
 * subscribers, so a listener on one event hears nothing of the other two.
 */
#include "kavo/visual/TweenCallbackHelper.h"

#include "engine/core/Object.h"

namespace KavoUtils::Visual {

void TweenCallbackHelper::dispatchWithObject(engine::Object* target) {
    if (TweenEventObject.hasSubscribers()) TweenEventObject.invoke(target ? target : &object());
}

void TweenCallbackHelper::dispatchWithString(const std::string& text) {
    if (TweenEventString.hasSubscribers()) TweenEventString.invoke(text);
}

void TweenCallbackHelper::dispatchWithCurrent() {
    if (TweenEventTarget.hasSubscribers()) TweenEventTarget.invoke(*this);
}

}  // namespace KavoUtils::Visual
