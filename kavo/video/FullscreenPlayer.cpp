#include "kavo/video/FullscreenPlayer.h"

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface::Video {

bool FullscreenPlayer::isDebug = true;

void FullscreenPlayer::start() {
    // Started on its own (a debug start), the player makes its own test request.
    if (isDebug)
        MovieConfig::Create("cap1part2.mp4", "Interface", "Interface", true, true, true, true, false,
                            MovieConfig::MovieType::NORMAL, false);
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
