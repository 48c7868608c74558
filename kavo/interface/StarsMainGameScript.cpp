#include "kavo/interface/StarsMainGameScript.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "kavo/data/ScoreStarsHelper.h"
#include "kavo/interface/LastFinishedGame.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

std::int32_t StarsGameScore::percent(std::int32_t good, std::int32_t total) {
    if (total <= 0) return 0;
    const float share = static_cast<float>(good) * 100.0f / static_cast<float>(total);
    // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(share));
}

void StarsGameScore::finish(std::int32_t good, std::int32_t total) {
    if (good > total) {
        engine::Console::error(
            "Something went wrong! Correct answer count cannot be bigger than the number of questions "
            "asked!");
        return;
    }
    StarsScoreHelper::LastScore = percent(good, total);
    // The game is still the active scene: the result screen restarts it from this record.
    LastFinishedGame::record(engine::SceneManager::activeSceneName());
    engine::Console::log("GAME DONE WITH SCORE: " + std::to_string(StarsScoreHelper::GetScore()) +
                         " out of 100, should load outro screen");
    Navigation::Navigator::getInstance().LoadLevel("Outro");
}

}  // namespace KavoUtils::Interface
