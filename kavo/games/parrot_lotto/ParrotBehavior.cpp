/*
 * Returns the parrot to its idle clip when an animation fires the backToIdle event; other event
 * names are reported as not handled.
 */
#include "kavo/games/parrot_lotto/ParrotBehavior.h"

namespace KavoUtils::Games::ParrotLotto {

void ParrotBehavior::backToIdle() {
    if (engine::Animator* animator = parrot.get()) animator->play("idle_papagal");
}

bool ParrotBehavior::onAnimationEvent(const std::string& function, const std::string&) {
    if (function != "backToIdle") return false;
    backToIdle();
    return true;
}

}  // namespace KavoUtils::Games::ParrotLotto
