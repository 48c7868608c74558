#pragma once
// One level of the mahjong pairs game: a heap of tiles whose partners get related pictures (2k
// and 2k + 1). The child picks two uncovered tiles, each saying its word: partners vanish with
// smileys, any other two cost a life. The level reports once when its last pair is found.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/games/mahjong_pairs/MahjongPair.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::Events {
class ParticleSystemEvent;
}

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::GameUtil {
class GameProgress;
class SpokenInstruction;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Games::MahjongPairs {

class MahjongPiece;

/// Pictures of the game, in related pairs (2k, 2k + 1).
constexpr int kPictures = 26;
constexpr int kPicturePairs = kPictures / 2;

class MahjongLogic : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    /// Copied at each tile of a found pair; carries a ParticleSystemCleaner.
    engine::Handle<engine::Object> smileyObjectTemplate;
    std::shared_ptr<engine::AudioClip> goodFX, badFX;
    /// The spoken word of picture 0 ... 25.
    std::array<std::shared_ptr<engine::AudioClip>, kPictures> hangok;
    /// Says the last word again; carries the SpokenInstruction that says the words.
    engine::Handle<engine::Object> reloadSoundBtn;
    /// The shadow under the heap: a press that reaches it through a covered tile shakes that
    /// tile, so the child sees it is not free yet.
    engine::Handle<engine::Object> heap;
    /// The pairs found in this heap out of its pairs; every heap shows its own in the same display.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;

    // State
    std::vector<engine::Handle<MahjongPiece>> allPieces;
    /// The picture pair of each tile pair, each once (1 ... 13).
    KavoUtils::GameUtil::Randomizer pairRandom{1, kPicturePairs, false};
    std::vector<MahjongPair> allPairs;
    MahjongPiece* selected1 = nullptr;
    MahjongPiece* selected2 = nullptr;
    std::int32_t solvedPairs = 0;
    bool done = false;
    bool canClick = true;
    bool canClickOnReload = false;
    std::vector<std::shared_ptr<KavoUtils::Sound::SoundClip>> minden;
    /// Picture of the last word said; -1 before the first.
    std::int32_t curNr = -1;
    /// Raised once, when the level's last pair has gone.
    engine::Event<> LevelDone;

    MahjongLogic() = default;
    /// One controller per level: it is never copied with its object.
    MahjongLogic(const MahjongLogic&) = delete;

    /// A press on a tile.
    void pieceClicked(engine::Object* tile, KavoUtils::Events::MouseEventType type);
    /// Judges the two selected tiles.
    void processSelection();
    /// The smileys of a found pair have gone.
    void goodEffectDone();
    /// The repeat button: the last word again.
    void reloadSound(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// A press on the heap's shadow: the covered tile under the pointer, if any, shakes.
    void heapPressed(engine::Object* shadow, KavoUtils::Events::MouseEventType type);
    /// The topmost still-present covered tile whose face holds `point` (world units), or null.
    MahjongPiece* coveredTileAt(engine::Vec2 point) const;

    /// Tile pairs of the level (tiles / 2).
    int pairCount() const { return static_cast<int>(allPieces.size() / 2); }
    /// False when the level cannot be played (more tile pairs than picture pairs).
    bool playable() const { return playable_; }

protected:
    void start() override;
    void update() override;

private:
    void sayWord(MahjongPiece& piece);
    void setReloadEnabled(bool on);
    void burstSmiley(const engine::Object& at, bool last);
    void nudge(engine::Object* target) const;
    KavoUtils::GameUtil::SpokenInstruction* speaker() const;

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
    bool playable_ = true;
};

}  // namespace KavoUtils::Games::MahjongPairs
