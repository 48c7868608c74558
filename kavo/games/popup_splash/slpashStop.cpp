#include "kavo/games/popup_splash/slpashStop.h"

#include "engine/core/Object.h"

namespace KavoUtils::Games::PopupSplash {

void slpashStop::stopIt() {
    // A copied splash still names its template's animator: its own is the one to stop.
    engine::Animator* a = animator.get();
    if (!a || &a->object() != &object()) a = object().getComponent<engine::Animator>();
    if (a) a->setEnabled(false);
}

bool slpashStop::onAnimationEvent(const std::string& function, const std::string& /*argument*/) {
    if (function != "stopIt") return false;
    stopIt();
    return true;
}

}  // namespace KavoUtils::Games::PopupSplash
