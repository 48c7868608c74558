/*
 * Turns clip events and physics contacts into calls on the animator and the game. An event at the
 * end of a jump or slide clip freezes the animator for kHangSeconds, then a timer unfreezes it and
 * starts the second half. The clip of that half ends with "backToRun", which hands control back to
 * DesertRunner.
 */
#include "kavo/games/desert_runner/BopsikAnimator.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "kavo/games/desert_runner/DesertRunner.h"

namespace KavoUtils::Games::DesertRunner {

void BopsikAnimator::delayJumpAnim() {
    if (engine::Animator* a = bopsik.get()) a->freeze();
    invoke("afterJump", kHangSeconds, [this] { afterJump(); });
}

void BopsikAnimator::afterJump() {
    if (engine::Animator* a = bopsik.get()) a->unfreeze();
    // DesertRunner starts the way down because it has to move the object as well as change the
    // clip.
    if (DesertRunner* game = mainRef.get()) game->playJumpDown();
}

void BopsikAnimator::delaySlideAnim() {
    if (engine::Animator* a = bopsik.get()) a->freeze();
    invoke("afterSlide", kHangSeconds, [this] { afterSlide(); });
}

void BopsikAnimator::afterSlide() {
    if (engine::Animator* a = bopsik.get()) {
        a->unfreeze();
        a->play("bopsik_pe_fund_up");
    }
}

void BopsikAnimator::backToRun() {
    if (DesertRunner* game = mainRef.get()) game->backToRun();
}

bool BopsikAnimator::onAnimationEvent(const std::string& function, const std::string&) {
    if (function == "delayJumpAnim")
        delayJumpAnim();
    else if (function == "delaySlideAnim")
        delaySlideAnim();
    else if (function == "backToRun")
        backToRun();
    else
        return false;
    return true;
}

void BopsikAnimator::onTriggerEnter2D(const engine::Collision2D& contact) {
    engine::Object* other = contact.otherObject.get();
    if (DesertRunner* game = mainRef.get(); game && other) game->hitObstacle(other);
}

}  // namespace KavoUtils::Games::DesertRunner
