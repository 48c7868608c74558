/*
 * Hands what touches Bopsik to the game's hitSomething and, on the "waitForIdle" animation event,
 * plays the idle state 1.5 s later.
 */
#include "kavo/games/popcorn_catcher/BopsikAnimControler.h"

#include "engine/core/Object.h"
#include "kavo/games/popcorn_catcher/PopcornCatcher.h"

namespace KavoUtils::Games::PopcornCatcher {

void BopsikAnimControler::onTriggerEnter2D(const engine::Collision2D& contact) {
    PopcornCatcher* game = mainReference.get();
    engine::Object* other = contact.otherObject.get();
    if (game && other) game->hitSomething(other);
}

bool BopsikAnimControler::onAnimationEvent(const std::string& function, const std::string&) {
    if (function != "waitForIdle") return false;
    waitForIdle();
    return true;
}

void BopsikAnimControler::waitForIdle() {
    // A new event restarts the wait, so the timer of an earlier catch cannot cut a later animation
    // short.
    cancelInvoke("goToIdle");
    invoke("goToIdle", 1.5f, [this] { goToIdle(); });
}

void BopsikAnimControler::goToIdle() {
    if (engine::Animator* a = animator.get()) a->play("idle_bopsik");
}

}  // namespace KavoUtils::Games::PopcornCatcher
