#pragma once
// Lotto with a parrot: five picture cards are cut in two. The upper halves lie in a row and the
// one whose turn it is blinks; the child picks, among five lower halves offered below, the one
// that completes it. On the hard level the halves carry numbers too, and the right half has both
// the right picture and the right number. A right pick completes the card, a wrong one costs a
// life. Five completed cards win.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class Animator;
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

namespace KavoUtils::Games::ParrotLotto {

constexpr int kCards = 5;
constexpr int kFrames = 20;
constexpr int kFramesPerGroup = 4;

/// One offered lower half: its picture frame and its number (hard level).
struct Offer {
    int frame = 0;
    int number = 0;
    bool operator==(const Offer&) const = default;
};

/// The five offers of the hard level for card frame `x` and number `n`; offer 0 is the right one.
std::array<Offer, kCards> hardOffers(int x, int n);
/// The five frames of the medium level for card frame `x`: offer 0 is the right one, 1 another
/// of its group, 2 the same place in the next group (the one before for the last group), 3 and 4
/// from other groups, never the frame of offer 2.
std::array<int, kCards> mediumOffers(int x);

class ParrotLotto : public KavoUtils::Interface::MainGameScript {
public:
    using Row = std::array<engine::Handle<engine::Object>, kCards>;

    // Scene values, index = card position 0 ... 4
    /// The completed card at each upper position (an ObjectSequence of the five full pictures).
    Row fullCardUp;
    /// The upper halves and the five offered lower halves (ObjectSequences of the 20 frames).
    Row halfCardUp, halfCardDown;
    /// The number on each upper half (hard level; ObjectSequences of 0 ... 9).
    Row numbersUpperUp;
    /// Decorations the game hides.
    Row circlesUpperUp, numbersUpperDown, numbersDown;
    /// The number circle shown on a completed card (hard level).
    Row circlesUpperDown;
    /// The number circle of each offered lower half (hard level).
    Row circlesDown;
    engine::Handle<engine::Animator> parrot;
    /// Inactive template: the sparkle of a right pick.
    engine::Handle<engine::Object> effect;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Cards completed out of 5.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX;

    // State
    bool canClick = true;
    KavoUtils::GameUtil::Randomizer upCardRand{0, kFrames - 1, false};
    KavoUtils::GameUtil::Randomizer numbersFrRand{0, 9, false};
    std::vector<int> correctFrames, correctNumbers;
    /// The card being completed.
    std::int32_t counter = 0;
    /// Completed cards before the current one.
    std::int32_t rounds = 0;
    /// Wrong halves already picked for this card.
    std::vector<engine::Handle<engine::Object>> clickedAlready;
    std::array<engine::Vec3, kCards> effectPos{engine::Vec3{-0.9118168f, 0.14f, 0},
                                               engine::Vec3{0.27f, -1.45f, 0}, engine::Vec3{2.26f, -2.f, 0},
                                               engine::Vec3{4.29f, -1.17f, 0}, engine::Vec3{5.12f, 0.41f, 0}};

    ParrotLotto() = default;
    /// One controller per scene: it is never copied with its object.
    ParrotLotto(const ParrotLotto&) = delete;

    bool hard() const { return hard_; }
    /// Deals the five cards (and their numbers on the hard level), then the first turn.
    void startGame();
    /// The turn of card `counter`: it blinks, and five lower halves are offered in a new order.
    void doGame();
    void doGameMiddle();
    void doGameBig();
    /// Pointer handler of the offered halves.
    void checkCard(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Shows the completed card.
    void showUp();
    /// The next card's turn, or the end after the fifth.
    void reloadGame();
    void badEnd();
    void theEnd();

protected:
    void start() override;

private:
    void blink();
    void setOutline(int card, bool on);
    int offeredIndex(const engine::Object* half) const;

    bool hard_ = false;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::ParrotLotto
