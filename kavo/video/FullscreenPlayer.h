#pragma once
// The movie player of the "VideoPlayer" scene. This build has no movie playback yet: it takes
// the waiting request, reports that the movie cannot be shown, and goes where the request says.

#include <memory>

#include "engine/core/Component.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface::Video {

class FullscreenPlayer : public engine::Component {
public:
    /// Makes the player play a built-in test request; start-up switches it off.
    static bool isDebug;

    std::shared_ptr<MovieConfig> config;

protected:
    void start() override;
};

}  // namespace KavoUtils::Interface::Video
