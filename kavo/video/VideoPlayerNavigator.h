#pragma once
// Decides where the video player goes when a movie ends or a control is used.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface::Video {

class VideoPlayerNavigator : public engine::Component {
public:
    /// The request being played (given by the player, may be null before the first one).
    std::shared_ptr<MovieConfig> config;

    /// The skip button or key.
    virtual void doSkip() = 0;
    /// The back button.
    virtual void goBack() = 0;
    /// The continue button after an outro.
    virtual void doContinue() = 0;
    /// The restart button after an outro.
    virtual void doRestart() = 0;
    /// Leaves the player for `levelName`.
    virtual void loadScene(const std::string& levelName) = 0;
    /// The movie ended (or counts as played).
    virtual void videoDone() = 0;
    /// A scene change this navigator started (or is waiting to start) that has not happened yet.
    virtual bool leaving() const { return false; }
};

}  // namespace KavoUtils::Interface::Video
