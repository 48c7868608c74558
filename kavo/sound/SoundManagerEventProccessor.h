#pragma once
// The host of the sound routines on an object that plays sounds.

#include "engine/core/Component.h"

namespace KavoUtils::Sound {

/// Put on every object a sound or playlist plays on (at most one per object). Runs the
/// completion waits of those sounds, so they end with the object; when it is destroyed
/// (usually with its scene) the sound manager is reset.
class SoundManagerEventProccessor : public engine::Component {
protected:
    void onDestroy() override;
};

}  // namespace KavoUtils::Sound
