/*
 * Answers the events in the trampoline's clips by playing the clip that comes next, so a single
 * dip runs on into the spring and then rest; other event names return false.
 */
#include "kavo/games/trampoline_flight/Trambulin.h"

namespace KavoUtils::Games::TrampolineFlight {

void Trambulin::nextStep() {
    if (engine::Animator* a = animator.get()) a->play("trambulina_up");
}

void Trambulin::idle() {
    if (engine::Animator* a = animator.get()) a->play("trambulina_idle");
}

bool Trambulin::onAnimationEvent(const std::string& function, const std::string&) {
    if (function == "nextStep") {
        nextStep();
        return true;
    }
    if (function == "idle") {
        idle();
        return true;
    }
    return false;
}

}  // namespace KavoUtils::Games::TrampolineFlight
