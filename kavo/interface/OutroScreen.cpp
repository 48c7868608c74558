#include "kavo/interface/OutroScreen.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/text/TextRenderer.h"
#include "kavo/data/ScoreSceneNameHandler.h"
#include "kavo/data/ScoreStarsHelper.h"
#include "kavo/interface/DebugBuildGameEndState.h"
#include "kavo/interface/GameControl.h"
#include "kavo/interface/LastFinishedGame.h"

namespace KavoUtils::Interface {

int OutroScreen::starCount(int starScore) {
    if (starScore >= 100) return 3;
    if (starScore >= 75) return 2;
    if (starScore >= 50) return 1;
    return 0;
}

void OutroScreen::awake() {
    const int starScore = StarsScoreHelper::GetScore();
    stars = starCount(starScore);
    for (std::size_t i = 0; i < filledStars.size(); ++i)
        if (engine::Object* star = filledStars[i].get()) star->setActive(static_cast<int>(i) < stars);
    if (engine::TextRenderer* t = title.get()) t->text = stars > 0 ? wonTitle : lostTitle;

    if (!LastFinishedGame::recorded) {
        // Opened without a finished game (a tester, the debug list): there is nothing to restart.
        engine::Console::log("Outro: no finished game to show; the restart button is hidden");
        if (GameControl* control = gameControl.get()) {
            if (engine::Object* restart = control->restartButton.get()) restart->setActive(false);
            // The one button left moves to the middle.
            if (engine::Object* next = control->continueButton.get()) {
                engine::Vec3 at = next->transform().localPosition();
                at.x = 0;
                next->transform().setLocalPosition(at);
            }
        }
        return;
    }
    GameControl::lastOutroCapIndex = LastFinishedGame::capIndex;
    GameControl::lastOutroGameIndex = LastFinishedGame::gameIndex;
    // Any star counts as won.
    const bool won = starScore > 0;
    DebugUtils::DebugBuildGameEndState::lastState = won ? 1 : 0;
    // After a lost game, trying again is the big first choice; going on stays there, smaller.
    if (GameControl* control = gameControl.get(); control && !won) {
        if (engine::Object* restart = control->restartButton.get()) {
            restart->transform().setLocalScale({1.35f, 1.35f, 1});
            // Up a little, so its grown label stays on screen.
            engine::Vec3 at = restart->transform().localPosition();
            at.y += 0.35f;
            restart->transform().setLocalPosition(at);
        }
        if (engine::Object* next = control->continueButton.get())
            next->transform().setLocalScale({0.8f, 0.8f, 1});
    }
    engine::Console::log("Outro: " +
                         Scorekeeping::DefaultSceneNameHandler().contruct(LastFinishedGame::capIndex,
                                                                          LastFinishedGame::gameIndex) +
                         " ended with " + std::to_string(stars) + " of 3 stars (" + (won ? "won" : "lost") +
                         ")");
}

}  // namespace KavoUtils::Interface
