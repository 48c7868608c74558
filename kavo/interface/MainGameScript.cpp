#include "kavo/interface/MainGameScript.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "kavo/data/ScoreSceneNameHandler.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/DebugBuildGameEndState.h"
#include "kavo/interface/NoChapterExit.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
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
    const Navigation::Navigator& navigator = Navigation::Navigator::getInstance();
    if (navigator.isLoading()) {
        // The game's own screen is still being uncovered (an end in its first moments): it ends
        // as soon as it is shown, instead of asking the Navigator while it is busy.
        if (navigator.sceneToLoad() == engine::SceneManager::activeSceneName()) {
            startRoutine(endWhenShown(state));
            return;
        }
        // The child already left (the close button during the end effects): the chapter stays
        // where that move put it, on the game's intro, and no outro is asked for.
        engine::Console::log("MainGameScript: the scene is already changing; the game's end is not recorded");
        return;
    }
    end(state);
}

engine::Routine MainGameScript::endWhenShown(int state) {
    auto shown = [] { return !Navigation::Navigator::getInstance().isLoading(); };
    co_await engine::until(shown);
    end(state);
}

void MainGameScript::end(int state) {
    DebugUtils::DebugBuildGameEndState::lastState = state == 1 ? 1 : 0;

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

    // A game opened on its own has no chapter: no outro movie is named after it, and there is no
    // action to move on to.
    if (!hasOpenChapter()) {
        leaveWithoutChapter("MainGameScript", &object());
        return;
    }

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
    ActionList::currentChapter()->ProccessAction(true);
}

}  // namespace KavoUtils::Interface
