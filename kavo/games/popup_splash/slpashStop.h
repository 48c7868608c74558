#pragma once
// On a splash: its animation ends by calling stopIt, which freezes the splash on its last frame.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace KavoUtils::Games::PopupSplash {

class slpashStop : public engine::Component, public engine::AnimationEventListener {
public:
    /// Scene value: the splash's own animator.
    engine::Handle<engine::Animator> animator;

    void stopIt();

    bool onAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace KavoUtils::Games::PopupSplash
