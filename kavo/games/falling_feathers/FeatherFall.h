#pragma once
// Catching and counting: three boards each ask for a number of feathers of one colour. Feathers
// of the three colours and of one other fall one every two seconds; Bopsik walks left and right
// to catch them. A wanted feather fills the next slot of its board; the other colour, or one
// whose board is full, costs a life. Three full boards win.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/gameutil/SemiRandom.h"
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

namespace KavoUtils::Games::FallingFeathers {

constexpr int kBoards = 3;
constexpr int kSlots = 9;
constexpr int kColours = 6;

class FeatherFall : public KavoUtils::Interface::MainGameScript {
public:
    using Slots = std::array<engine::Handle<engine::Object>, kSlots>;

    // Scene values
    /// The on-screen arrows (HeldArrowButton); the one named "left_arrow" walks left.
    std::array<engine::Handle<engine::Object>, 2> arrows;
    /// Bopsik: moved by the game; his kinematic box collider catches.
    engine::Handle<engine::Object> bopsik;
    /// "idle_bopsik", "down_bopsik", "sad_bopsik", "up_bopsik".
    engine::Handle<engine::Animator> animator;
    /// Each board's number (ObjectSequence: frame n shows n + 1).
    std::array<engine::Handle<engine::Object>, kBoards> numbers;
    /// Each board's colour sample (ObjectSequence: frame = colour).
    std::array<engine::Handle<engine::Object>, kBoards> mainSmallFeathers;
    /// The slots of each board, hidden until filled (ObjectSequence: frame = colour).
    Slots smallFeathers0, smallFeathers1, smallFeathers2;
    /// Inactive templates: a falling feather (ObjectSequence: frame = colour) and the catch effect.
    engine::Handle<engine::Object> featherTemplate, effectTemplate;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Feathers caught out of what the three boards ask together (set with the boards).
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, goodEndFX, badFX;

    // State
    bool canClick = true;
    bool goingLeft = false, goingRight = false;
    /// Bopsik no longer walks: the game has reached its end.
    bool isDead = false;
    /// Start x of a feather in hundredths, never twice the same in a row.
    KavoUtils::GameUtil::Randomizer posXrand =
        KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(-817, 524, false);
    KavoUtils::GameUtil::Randomizer askFrameRand{0, kColours - 1, false};
    /// The boards' colours.
    std::array<int, kBoards> frames{};
    /// The boards' number frames: a board takes number frame + 1 feathers.
    std::array<int, kBoards> numberFrames{};
    /// The falling colours: the three board colours, then the other one.
    std::array<int, 4> featherTemplateFrames{};
    std::array<Slots*, kBoards> allSmallFeathers{&smallFeathers0, &smallFeathers1, &smallFeathers2};
    std::int32_t countGr0 = 0, countGr1 = 0, countGr2 = 0;
    bool done0 = false, done1 = false, done2 = false;

    FeatherFall() = default;
    /// One controller per scene: it is never copied with its object.
    FeatherFall(const FeatherFall&) = delete;

    /// The boards show their numbers and colours; feathers fall from now on, one every 2 s.
    void doGame();
    /// One feather from the top at a new x, of one of the four falling colours.
    void sendFeather();
    /// Pointer handler of the arrows: DOWN holds the arrow's direction, UP lets go.
    void moveLeftOrRight(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// Bopsik caught `feather`: a board takes it, or it costs a life.
    void hitSomething(engine::Object* feather);
    /// All boards full: no more feathers, the win sound, and the end 1 s later.
    void endGame();
    void theEnd();
    void badEnd();

    /// The feathers on board `g`, and whether it is full.
    std::int32_t& count(int g);
    bool& done(int g);

    /// How far Bopsik walks: x from -8.09 to 5.27.
    static constexpr float kLeftmost = -8.09f, kRightmost = 5.27f;

protected:
    void start() override;
    void update() override;

private:
    engine::Object* arrowButton(bool left) const;
    bool keyHeld(bool left) const;
    bool hard_ = false;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, goodEndFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::FallingFeathers
