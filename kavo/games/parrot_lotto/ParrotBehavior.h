#pragma once
// The parrot: its reactions to a pick end by calling backToIdle from their animation.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace KavoUtils::Games::ParrotLotto {

class ParrotBehavior : public engine::Component, public engine::AnimationEventListener {
public:
    /// Scene value: the parrot's animator.
    engine::Handle<engine::Animator> parrot;

    /// Plays "idle_papagal".
    void backToIdle();

    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace KavoUtils::Games::ParrotLotto
