#pragma once
// On Bopsik: passes what he catches to the game and, after eating or a fright, brings him back
// to standing.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::PopcornCatcher {

class PopcornCatcher;

class BopsikAnimControler : public engine::Component,
                            public engine::ContactListener,
                            public engine::AnimationEventListener {
public:
    engine::Handle<PopcornCatcher> mainReference;
    engine::Handle<engine::Animator> animator;

    /// An animation event: standing again 1.5 s later.
    void waitForIdle();
    /// Plays "idle_bopsik".
    void goToIdle();

    void onTriggerEnter2D(const engine::Collision2D& contact) override;
    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace KavoUtils::Games::PopcornCatcher
