#pragma once
// A listening game about syllables: a syllable is said and three pictures appear; the child
// picks the picture whose word begins with it (each pick says its word) and presses the check
// button. Seven right answers win; a wrong picture costs a life once per picture and turn.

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
class SpokenInstruction;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::FindThePicture {

constexpr int kPlaces = 3;
constexpr int kSyllables = 15;
constexpr int kWords = 39;
constexpr int kRoundsToWin = 7;

/// The words of each syllable: an inclusive range of word numbers, in syllable order.
struct WordRange {
    int first, last;
};
constexpr std::array<WordRange, kSyllables> kSyllableWords{{{0, 1},
                                                            {2, 7},
                                                            {8, 9},
                                                            {10, 13},
                                                            {14, 16},
                                                            {17, 19},
                                                            {20, 21},
                                                            {22, 23},
                                                            {24, 26},
                                                            {27, 28},
                                                            {29, 30},
                                                            {31, 32},
                                                            {33, 34},
                                                            {35, 36},
                                                            {37, 38}}};

/// The library picture of word 0 ... 38; its spoken word is the row of the same name in the
/// game's voices.tsv (each group's words begin with its syllable, "silaba<i>").
constexpr std::array<const char*, kWords> kWordPictures{
    "car",  "table",  "cup",        "gift",     "helmet",  "house",      "potato",     "truck",
    "pear", "shoe",   "banana",     "bench",    "balloon", "boat",       "honey",      "ball",
    "lamb", "sock",   "mouse",      "lizard",   "fish",    "watermelon", "carrot",     "coin",
    "cat",  "peach",  "piano",      "fishbowl", "plane",   "mountain",   "blackberry", "lock",
    "lamp", "saucer", "lighthouse", "bicycle",  "cookie",  "hat",        "doll"};

/// The range the wrong pictures of syllable `syllable` come from: the words before its group
/// (`after` false) or after it. The first group has only words after it, the last only before.
WordRange wrongWords(int syllable, bool after);

class findThePicture : public KavoUtils::Interface::MainGameScript {
public:
    using Places = std::array<engine::Handle<engine::Object>, kPlaces>;

    // Scene values
    /// The guide, with an ObjectSequence: 0 neutral, 1 happy, 2 sad.
    engine::Handle<engine::Object> nano;
    /// Per place: the card the child presses, its highlight and its picture (an ObjectSequence
    /// of the 39 word pictures). Shuffled together each turn.
    Places buttons, hightlight, pictures;
    engine::Handle<engine::Object> checkBtn;
    /// Says the syllable again; carries the SpokenInstruction that says syllables and words.
    engine::Handle<engine::Object> reloadSound;
    /// Inactive template copied under a right picture.
    engine::Handle<engine::Object> effect;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Right answers out of 7.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX;
    std::array<std::shared_ptr<engine::AudioClip>, kSyllables> silabaSound;
    std::array<std::shared_ptr<engine::AudioClip>, kWords> cuvantSound;

    // State
    KavoUtils::GameUtil::Randomizer grRand{0, kSyllables - 1, false};
    std::int32_t grNr = 0;
    bool canClick = false;
    bool canClickOnCheck = false;
    std::array<bool, kPlaces> wrongAnswersUsed{};
    std::int32_t corFr = 0;
    std::int32_t rounds = 0;
    std::vector<std::shared_ptr<KavoUtils::Sound::SoundClip>> allSilaba, allCuvant;

    findThePicture() = default;
    findThePicture(const findThePicture&) = delete;

    /// One turn: three new pictures, the right one at a random place, and its syllable said.
    void doGame();
    /// The repeat button: the syllable again.
    void replaySound(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// A picture's card: highlighted (and its word said) or un-highlighted.
    void enableOrDisableHightlight(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The check button judges the highlighted picture.
    void check(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// After a right answer: the next turn, or the game is won after the seventh.
    void reloadGame();

    /// The place whose card is `target`, or -1.
    int placeOf(const engine::Object* target) const;
    /// The word shown at place `place`.
    int wordAt(int place) const;

protected:
    void start() override;

private:
    void playSound();
    void showNano(int look);
    void setCheckEnabled(bool on);
    void nudge(engine::Object* target) const;
    KavoUtils::GameUtil::SpokenInstruction* speaker() const;

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
    int lastHighlighted = -1;
    /// The turn's syllable is being said: its end opens the picking.
    bool awaitingSyllable_ = false;
};

}  // namespace KavoUtils::Games::FindThePicture
