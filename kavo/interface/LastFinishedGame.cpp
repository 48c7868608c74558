/*
 * Keeps the last game's numbers in static fields, filled by parsing its scene name and emptied by
 * clear().
 */
#include "kavo/interface/LastFinishedGame.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "kavo/data/ScoreSceneNameHandler.h"

namespace KavoUtils::Interface {

bool LastFinishedGame::recorded = false;
int LastFinishedGame::capIndex = 0;
int LastFinishedGame::gameIndex = 0;
// Registers clear() with ProcessState during static initialisation.
static const engine::ProcessState::Registrar g_lastGameReset{"LastFinishedGame", &LastFinishedGame::clear};

bool LastFinishedGame::record(const std::string& sceneName) {
    try {
        // "cap2game3" gives 2 and 3; a name that does not parse throws.
        const auto numbers = Scorekeeping::DefaultSceneNameHandler().parse(sceneName);
        capIndex = numbers[0];
        gameIndex = numbers[1];
        recorded = true;
        return true;
    } catch (const std::exception&) {
        engine::Console::warning("LastFinishedGame: " + sceneName +
                                 " is not a game scene; the result screen will offer no restart");
        // Also drops an earlier game's record, so the result screen cannot restart the wrong game.
        clear();
        return false;
    }
}

void LastFinishedGame::clear() {
    recorded = false;
    capIndex = 0;
    gameIndex = 0;
}

}  // namespace KavoUtils::Interface
