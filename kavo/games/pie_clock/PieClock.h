#pragma once
// Reading the clock: up to four ovens, each with a clock above it. The minute hand makes a full
// turn, then rests on the full hour while the hour hand has moved on by one hour; the pie is
// ready exactly during that rest. A click on the door takes the pie out: baked at the right
// moment, raw before its first full hour, burnt after it. Wrong pies cost a life.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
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
class SoundManager;
}  // namespace KavoUtils::Sound

namespace KavoUtils::Games::PieClock {

constexpr int kOvens = 4;

class PieClock : public KavoUtils::Interface::MainGameScript {
public:
    template <class T>
    using PerOven = std::array<T, kOvens>;

    // Scene values; slot i belongs to oven i.
    /// Clock faces, each with an ObjectSequence of four designs; the hands are their children.
    PerOven<engine::Handle<engine::Object>> clocks;
    /// Each with an ObjectSequence: child 0 raw, 1 baked, 2 burnt.
    PerOven<engine::Handle<engine::Object>> pies;
    PerOven<engine::Handle<engine::Object>> hours, minutes;
    /// The doors; each door's object name contains its oven's digit.
    PerOven<engine::Handle<engine::Animator>> ovenDoors;
    PerOven<engine::Handle<engine::Object>> oven;
    /// Inactive templates copied over a pie.
    engine::Handle<engine::Object> burnEffect, goodEffect;
    /// The game takes clicks; cleared when it ends.
    bool canClick = true;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Baked pies out of the goal, shown to the child (may be empty).
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX;

    // State
    KavoUtils::GameUtil::Randomizer clockFrRand{0, 3, false};
    int clockFr = 0;
    /// Full hours completed since the pie in the oven went in.
    PerOven<int> rotateCounter{};
    PerOven<bool> canClickOnOven{};
    /// The oven's clock rests on a full hour: its pie is ready.
    PerOven<bool> isFix{};
    int goodPiesCount = 0;

    PieClock() = default;
    /// One controller per scene: it is never copied with its object.
    PieClock(const PieClock&) = delete;

    /// Baked pies that win at the chosen difficulty (10 easy, 15 hard).
    int piesToWin() const;
    /// Whether oven `i` takes part at the chosen difficulty (easy: only the two middle ones).
    bool inPlay(int i) const;

    /// Starts the ovens in play: oven i's clock grows at i s, its hands turn from 1.2 i s and
    /// its door takes clicks from 1.2 i + 0.5 s.
    void doGame();
    /// Oven i's door takes clicks from now on.
    void click0();
    void click1();
    void click2();
    void click3();
    /// Oven i's minute loop: back to the full hour, rest 1.6 s, one more turn of 4 s.
    void restartRoationMin0(engine::Object* curMin);
    void restartRoationMin1(engine::Object* curMin);
    void restartRoationMin2(engine::Object* curMin);
    void restartRoationMin3(engine::Object* curMin);
    /// Oven i's hour loop: the pie is ready for 1.6 s, one more full hour is counted, then the
    /// hour hand turns on by an hour in 4 s.
    void restartRoationHr0(engine::Object* curHr);
    void restartRoationHr1(engine::Object* curHr);
    void restartRoationHr2(engine::Object* curHr);
    void restartRoationHr3(engine::Object* curHr);
    /// The rest on the full hour is over: oven i's pie is no longer ready.
    void notFix0();
    void notFix1();
    void notFix2();
    void notFix3();
    /// Pointer handler of the doors: a click on a door that takes clicks opens it and takes the
    /// pie out, baked (counted) when it is ready, else raw or, after a full hour, burnt (a life).
    void openDoorAndCheck(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Hides oven i's pie once it has been seen.
    void makePieDisapear0();
    void makePieDisapear1();
    void makePieDisapear2();
    void makePieDisapear3();
    /// The game is won: no more clicks, the clocks stop, and it ends.
    void goodEnd();

protected:
    void start() override;

private:
    // The numbered families above act through these, on oven `i`.
    void click(int i);
    void restartRoationMin(int i, engine::Object* curMin);
    void restartRoationHr(int i, engine::Object* curHr);
    void notFix(int i);
    void makePieDisapear(int i);
    void turnMinuteHand(int i, float delay);
    void showPie(int i, int look);
    void spawnEffect(const engine::Handle<engine::Object>& templ, int i);

    bool hard_ = false;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
};

/// The oven named by the first of the digits "0" to "3" found in `name`, tested in that order;
/// -1 when there is none.
int ovenIndexIn(const std::string& name);

}  // namespace KavoUtils::Games::PieClock
