#include "kavo/gameutil/MainGameScript.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "kavo/data/ScoreSceneNameHandler.h"
#include "kavo/interface/ActionList.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface {

using Events::NavigationEventParams;
using InterfacePlayList::ActionList;

std::string MainGameScript::outroMovieName(int chapterIndex, int game, bool won) {
    return "c" + std::to_string(chapterIndex + 1) + "o" + std::to_string(game) + (won ? "g" : "b") + ".mp4";
}

void MainGameScript::die(int state) {
    if (gameIsDead) {
        engine::Console::warning("Cannot call die more than 1 time!!!", &object());
        return;
    }
    gameIsDead = true;

    const std::string& sceneName = engine::SceneManager::activeSceneName();
    int game = 0;
    try {
        game = Scorekeeping::DefaultSceneNameHandler().parse(sceneName)[1];
    } catch (const std::exception& e) {
        // Game scenes are always named by the grammar; anything else is a scene set up wrongly.
        engine::Console::error(std::string("MainGameScript: cannot end the game: ") + e.what(), &object());
        return;
    }

    Sound::SoundManager::getInstance()->StopAll();

    // The chapter number is the open chapter's, not the scene's: a game scene may be shared.
    Video::MovieConfig::Create(outroMovieName(ActionList::currentChapterIndex, game, state == 1),
                               "Interface_Capitol", "", /*skipable=*/true, /*useLoadingScreen=*/true,
                               /*showControlUI=*/false, /*showRestartAndContinue=*/true,
                               /*useActionListForNavigation=*/true, Video::MovieConfig::MovieType::NORMAL,
                               /*hideBackButton=*/false);

    Events::NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
        NavigationEventParams::Create(NavigationEventParams::EventType::START,
                                      NavigationEventParams::NavigationTargetType::MOVIE, ""));

    // The chapter holds a NONE place-holder after each game, so this leaves the outro waiting.
    ActionList* chapter = nullptr;
    try {
        chapter = ActionList::currentChapter();
    } catch (const std::exception&) {
    }
    if (!chapter) {
        engine::Console::warning("MainGameScript: no open chapter to move past the game", &object());
        return;
    }
    chapter->ProccessAction(true);
}

}  // namespace KavoUtils::Interface
