/*
 * Turns events from an oven door's animation into the cycle that follows a click: stay open,
 * close, then make the oven ready again. The opening swing leads to waitForUp, which times goUp,
 * and the closing swing leads to playIdle, which resets that oven's slots in PieClock.
 */
#include "kavo/games/pie_clock/DoorBehavior.h"

#include "engine/core/Object.h"
#include "kavo/games/pie_clock/PieClock.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PieClock {

namespace {
constexpr float kOpenSeconds = 1.5f;
}

void DoorBehavior::waitForUp() {
    if (engine::Animator* a = animator.get()) a->stop();
    invoke("goUp", kOpenSeconds, [this] { goUp(); });
}

void DoorBehavior::goUp() {
    if (engine::Animator* a = animator.get()) a->play("up_usa_cuptor");
}

void DoorBehavior::playIdle() {
    engine::Animator* a = animator.get();
    if (!a) return;
    const int i = ovenIndexIn(a->object().name());
    PieClock* game = reference.get();
    // Without an oven digit or a game there is nothing to reset, but the door still idles.
    if (i >= 0 && game) {
        const auto s = static_cast<std::size_t>(i);
        // PieClock clears this flag when it accepts a click, so one opening takes out one pie.
        game->canClickOnOven[s] = true;
        game->rotateCounter[s] = 0;
        if (engine::Object* pie = game->pies[s].get()) {
            pie->setActive(true);
            if (auto* looks = pie->getComponent<KavoUtils::Visual::ObjectSequence>())
                looks->setCurrentChildIndex(0);
        }
    }
    a->play("idle_usa_cuptor");
}

bool DoorBehavior::onAnimationEvent(const std::string& function, const std::string&) {
    if (function == "waitForUp")
        waitForUp();
    else if (function == "goUp")
        goUp();
    else if (function == "playIdle")
        playIdle();
    else
        return false;
    return true;
}

}  // namespace KavoUtils::Games::PieClock
