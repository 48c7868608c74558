#pragma once
// The mahjong pairs game: its levels shown one after the other, the lives shared by all of them;
// the game is won when the last level is cleared.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
}

namespace KavoUtils::GameUtil {
class LifeHUD;
}

namespace KavoUtils::Games::MahjongPairs {

class MahjongLogic;

class MahjongManager : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    std::int32_t currentLevel = 0;
    std::vector<engine::Handle<MahjongLogic>> levels;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    std::shared_ptr<engine::AudioClip> bg;

    MahjongManager() = default;
    MahjongManager(const MahjongManager&) = delete;

    /// Shows level `currentLevel` alone and listens to it.
    void RenderLevel();
    /// The shown level has been cleared: the next one, or the game is won.
    void levelDone();

protected:
    void start() override;

private:
    void hideAll();
};

}  // namespace KavoUtils::Games::MahjongPairs
