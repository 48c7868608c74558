/*
 * Turns contacts into FeatherFall::hitSomething() calls and animation events into a delayed pose.
 * Both events end in playLater(), which keeps a single timer named "pose". FeatherFall cancels
 * that timer by the same name when a catch starts its own animation, so the name has to match in
 * both classes.
 */
#include "kavo/games/falling_feathers/BopsikHitBoxAndAnimControler.h"

#include <string>

#include "engine/core/Object.h"
#include "kavo/games/falling_feathers/FeatherFall.h"

namespace KavoUtils::Games::FallingFeathers {

namespace {
constexpr float kPoseSeconds = 1.f;
}

void BopsikHitBoxAndAnimControler::onTriggerEnter2D(const engine::Collision2D& contact) {
    FeatherFall* game = mainReference.get();
    engine::Object* other = contact.otherObject.get();
    if (game && other) game->hitSomething(other);
}

bool BopsikHitBoxAndAnimControler::onAnimationEvent(const std::string& function, const std::string&) {
    if (function == "sad") {
        sad();
        return true;
    }
    if (function == "isDown") {
        isDown();
        return true;
    }
    return false;
}

void BopsikHitBoxAndAnimControler::sad() {
    playLater("idle_bopsik");
}

void BopsikHitBoxAndAnimControler::isDown() {
    playLater("up_bopsik");
}

void BopsikHitBoxAndAnimControler::playLater(const char* state) {
    // A newer pose replaces one still waiting.
    cancelInvoke("pose");
    // The state name is copied into the closure, which outlives this call.
    invoke("pose", kPoseSeconds, [this, name = std::string(state)] {
        if (engine::Animator* a = animator.get()) a->play(name);
    });
}

}  // namespace KavoUtils::Games::FallingFeathers
