#pragma once
// Starts the object's animator after a random whole number of seconds, so objects with the
// same animation start out of step.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
}

namespace KavoUtils::Visual {

class AnimRandomStart : public engine::Component {
public:
    engine::Handle<engine::Animator> AnimationControler;
    int MinStartTime = 0;
    int MaxStartTime = 0;
    /// The drawn delay in seconds; -1 until drawn.
    int ActualStartTime = -1;

protected:
    void awake() override;

private:
    engine::Routine startLater();
};

}  // namespace KavoUtils::Visual
