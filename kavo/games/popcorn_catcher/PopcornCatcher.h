#pragma once
// Catching popcorn: popcorn and stones fall from the stall's awning; the child walks Bopsik left
// and right to catch the popcorn and keep out of the stones' way. Each popcorn fills the next of
// 24 small bowls and the 24th wins; a stone costs a life, and the last life loses.

#include <array>
#include <memory>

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

namespace KavoUtils::Games::PopcornCatcher {

constexpr int kCorns = 24;

class PopcornCatcher : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    /// Bopsik ("idle_bopsik", "eating_bopsik", "bad_bopsik"); his object is moved and its box
    /// collider catches.
    engine::Handle<engine::Animator> bopsik;
    /// Inactive templates: a popcorn (name with "Popcorn", ObjectSequence of 5 looks) and a stone.
    engine::Handle<engine::Object> goodCorn, badCorn;
    engine::Handle<engine::Object> endEffect;
    /// The row of caught popcorn (ObjectSequence: the look caught).
    std::array<engine::Handle<engine::Object>, kCorns> allSmallCorns;
    /// The on-screen arrows (HeldArrowButton): the one named "left" walks left.
    std::array<engine::Handle<engine::Object>, 2> arrows;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Popcorn caught out of 24.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, goodEndFX, badFX;

    // State
    bool canClick = true;
    bool goingLeft = false, goingRight = false;
    /// The game is won: Bopsik walks no more.
    bool isDead = false;
    int counter = 0;
    /// Drop position in hundredths.
    KavoUtils::GameUtil::Randomizer posXrand{-500, 685, true};
    float posX = 0;
    KavoUtils::GameUtil::Randomizer cornFrRand{0, 4, true};
    /// Where the win's effects appear.
    std::array<engine::Vec3, 5> effectPos{engine::Vec3{-4.56f, 2.67f, 0}, engine::Vec3{1.18f, 2.01f, 0},
                                          engine::Vec3{6.25f, 2.67f, 0}, engine::Vec3{-1.99f, 0.52f, 0},
                                          engine::Vec3{4.22f, 0.52f, 0}};

    PopcornCatcher() = default;
    PopcornCatcher(const PopcornCatcher&) = delete;

    /// One item from the top: a stone one time in three, else a popcorn of a random look.
    void sendCorn();
    /// Pointer handler of the arrows: DOWN holds the arrow's direction, UP lets go.
    void moveLeftOrRight(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Bopsik caught `item`: a popcorn or a stone counts, anything else he touches is left alone.
    void hitSomething(engine::Object* item);
    /// A copy of one of the falling templates.
    bool isItem(const engine::Object& o) const;

    /// How far Bopsik walks: x from -6.85 to 7.43.
    static constexpr float kLeftmost = -6.85f, kRightmost = 7.43f;

protected:
    void start() override;
    void update() override;

private:
    engine::Object* arrowButton(bool left) const;
    bool keyHeld(bool left) const;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, goodEndFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::PopcornCatcher
