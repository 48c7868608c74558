#pragma once
// A picture puzzle of a tent: the drawing has hidden slots and its pieces lie beside it. The
// child picks a piece, then the slot where it belongs; the right slot shows the piece in its
// place, a wrong one costs a life and the same piece tries again. The medium level puzzles one
// of two six-piece tents, the hard level one of two eight-piece tents.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GameProgress;
class LifeHUD;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::TentPuzzle {

constexpr int kTents = 4;
/// Pieces of each tent: tents 0 and 1 (medium) have six, 2 and 3 (hard) eight.
constexpr std::array<int, kTents> kTentPieces{6, 6, 8, 8};

class IndianTent : public KavoUtils::Interface::MainGameScript {
public:
    using Parts = std::vector<engine::Handle<engine::Object>>;

    // Scene values
    /// The four tents (0 and 1 medium, 2 and 3 hard).
    std::array<engine::Handle<engine::Object>, kTents> lvls;
    /// Each tent's slots; a slot's object name is its piece number ("0", "1", ...).
    Parts bigPartLvl1, bigPartLvl2, bigPartLvl3, bigPartLvl4;
    /// Each tent's loose pieces, each with an ObjectSequence whose frame is its piece number.
    Parts smallPartLvl1, smallPartLvl2, smallPartLvl3, smallPartLvl4;
    /// Inactive templates: the end celebration (made at effPos) and the placed piece's sparkle.
    engine::Handle<engine::Object> finalEffect, clickEffect;
    engine::Handle<engine::Object> effPos;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Pieces placed out of the tent's pieces (its goal is set with the tent).
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, clickFX, badFX;

    // State
    /// The chosen tent.
    std::int32_t lvlNr = 0;
    std::array<Parts*, kTents> allBigParts{&bigPartLvl1, &bigPartLvl2, &bigPartLvl3, &bigPartLvl4};
    std::array<Parts*, kTents> allSmallParts{&smallPartLvl1, &smallPartLvl2, &smallPartLvl3, &smallPartLvl4};
    bool canClickOnSmall = true;
    bool canClickOnBig = false;
    /// The picked slot and piece; empty when none.
    engine::Handle<engine::Object> currentBig, currentSmall;
    /// The picked pair has been checked.
    bool done = true;
    /// Piece numbers for the loose pieces, made for the chosen tent.
    KavoUtils::GameUtil::Randomizer smallPieceFrRand{0, 5, false};
    /// Pieces placed.
    std::int32_t counter = 0;
    /// Slots already tried wrongly for the picked piece.
    Parts clickedAlready;

    IndianTent() = default;
    /// One controller per scene: it is never copied with its object.
    IndianTent(const IndianTent&) = delete;

    /// Pieces that complete the chosen tent.
    int piecesToWin() const;
    /// Shows the chosen tent, subscribes its slots and pieces and deals the pieces their numbers.
    void doGame();
    /// Pointer handler of the loose pieces: picks one while no piece is picked.
    void smallSelector(engine::Object* piece, KavoUtils::Events::MouseEventType type);
    /// Pointer handler of the slots: picks one for the picked piece, unless it was tried already.
    void bigSelector(engine::Object* slot, KavoUtils::Events::MouseEventType type);
    /// Places the picked piece when the picked slot is its own, else costs a life.
    void checkThePieces();
    /// Every piece is in place: the celebration, then the game ends won.
    void endGame();

protected:
    void start() override;
    void update() override;

private:
    void spawn(const engine::Handle<engine::Object>& templ, engine::Object* at, float seconds);
    /// A press the game does not take now is still answered: the pressed thing wiggles.
    static void wiggle(engine::Object& o);

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, clickFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::TentPuzzle
