#pragma once
// The player's usual way on: to the request's scenes, or along the chapter's action list.

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "kavo/video/VideoPlayerNavigator.h"

namespace KavoUtils::Interface::Video {

class DefaultVideoPlayerNavigator : public VideoPlayerNavigator {
public:
    /// With action-list navigation: nothing while the current action is a game that holds the
    /// player, else the next action; otherwise (or without a chapter) the target scene.
    void videoDone() override;
    void doContinue() override { videoDone(); }
    /// The next action with action-list navigation, else the target scene with the loading screen.
    void doSkip() override;
    /// The previous scene, or back to the chapter interface with action-list navigation.
    void goBack() override;
    /// The previous scene, or the action before the movie again when the request names none.
    void doRestart() override;
    /// With the request's loading screen through the Navigator; otherwise a direct background
    /// load without one. An empty name means the main interface.
    void loadScene(const std::string& levelName) override;
    bool leaving() const override;

    /// Loads `levelName` through the Navigator, at once or, while another scene change runs,
    /// as soon as it has finished (the wait ends with `host`). True when it has to wait.
    static bool LoadLevelWhenIdle(engine::Component& host, const std::string& levelName);

private:
    bool useActionList() const;
    std::string sceneOrInterface(const std::string& name) const;
    void loadWhenIdle(const std::string& levelName);
    std::shared_ptr<engine::SceneLoad> directLoad_;
    bool waitingToLoad_ = false;
};

}  // namespace KavoUtils::Interface::Video
