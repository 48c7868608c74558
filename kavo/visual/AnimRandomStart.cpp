/*
 * Holds an animator still for a drawn delay: awake disables it and starts the routine that enables
 * it again. An animator already set is preferred to one found on the object.
 */
#include "kavo/visual/AnimRandomStart.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace KavoUtils::Visual {

void AnimRandomStart::awake() {
    if (!AnimationControler)
        if (auto* a = object().getComponent<engine::Animator>())
            AnimationControler = a->handle<engine::Animator>();
    if (engine::Animator* a = AnimationControler.get()) a->setEnabled(false);
    ActualStartTime = engine::Random::range(MinStartTime, MaxStartTime);
    startRoutine(startLater());
}

engine::Routine AnimRandomStart::startLater() {
    co_await engine::seconds(static_cast<float>(ActualStartTime));
    // Looked up again because the animator may have gone during the wait.
    if (engine::Animator* a = AnimationControler.get()) a->setEnabled(true);
}

}  // namespace KavoUtils::Visual
