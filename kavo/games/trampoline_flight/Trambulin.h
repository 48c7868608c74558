#pragma once
// The trampoline's animations: after the dip it springs up, then rests.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace KavoUtils::Games::TrampolineFlight {

class Trambulin : public engine::Component, public engine::AnimationEventListener {
public:
    engine::Handle<engine::Animator> animator;

    /// Plays "trambulina_up".
    void nextStep();
    /// Plays "trambulina_idle".
    void idle();

    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace KavoUtils::Games::TrampolineFlight
