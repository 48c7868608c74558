#include "kavo/video/FullscreenPlayer.h"

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface::Video {

bool FullscreenPlayer::isDebug = true;

void FullscreenPlayer::start() {
    config = MovieConfig::Consume();
    if (!config) {
        engine::Console::error("No MovieConfig was found, it was either already consumed, or never created!");
        Navigation::Navigator::getInstance().LoadLevel("Interface");
        return;
    }
    engine::Console::warning("VideoPlayer: movie playback is not available in this build; " + config->targetMovie +
                             " counts as played");
    const std::string target = config->targetScene.empty() ? "Interface" : config->targetScene;
    if (config->useLoadingScreen)
        Navigation::Navigator::getInstance().LoadLevel(target);
    else
        engine::SceneManager::loadSceneAsync(target);
}

}  // namespace KavoUtils::Interface::Video
