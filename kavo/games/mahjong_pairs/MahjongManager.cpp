#include "kavo/games/mahjong_pairs/MahjongManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/games/mahjong_pairs/MahjongLogic.h"
#include "kavo/gameutil/GameSounds.h"

namespace KavoUtils::Games::MahjongPairs {

void MahjongManager::start() {
    KavoUtils::GameUtil::GameSounds sounds;
    sounds.start(bg);
    RenderLevel();
}

void MahjongManager::hideAll() {
    for (const auto& handle : levels)
        if (MahjongLogic* level = handle.get()) {
            level->LevelDone.removeKey(this);
            level->object().setActive(false);
        }
}

void MahjongManager::RenderLevel() {
    hideAll();
    if (currentLevel < 0 || currentLevel >= static_cast<std::int32_t>(levels.size())) return;
    if (MahjongLogic* level = levels[static_cast<std::size_t>(currentLevel)].get()) {
        // Listen first: a level that cannot be played reports itself done as it starts.
        subscribe(level->LevelDone, [this] { levelDone(); });
        level->object().setActive(true);
    }
}

void MahjongManager::levelDone() {
    if (gameIsDead) return;
    engine::Console::log("Level going up!");
    ++currentLevel;
    if (currentLevel < static_cast<std::int32_t>(levels.size())) {
        // The next level is shown after the one that reported has finished its own frame.
        invoke("RenderLevel", 0.f, [this] {
            if (!gameIsDead) RenderLevel();
        });
        return;
    }
    hideAll();
    engine::Console::log("End game good!");
    die(1);
}

}  // namespace KavoUtils::Games::MahjongPairs
