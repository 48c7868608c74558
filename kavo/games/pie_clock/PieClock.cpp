/*
 * Runs a timing game in which each oven in play has two looping clock hands and a door that can be
 * clicked. start hides unused ovens, wires the doors and calls doGame, which launches the hands;
 * each finished turn then schedules the next through tween callbacks. The hour loop opens and
 * closes the ready window in isFix and counts hours in rotateCounter, and openDoorAndCheck reads
 * both to judge a click. The clocks run on regardless of the doors, while DoorBehavior resets the
 * count and the click flag for a new pie.
 */
#include "kavo/games/pie_clock/PieClock.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PieClock {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kTurnSeconds = 4.f;
constexpr float kRestSeconds = 1.6f;
constexpr float kHandsStartStep = 1.2f;
constexpr float kClickAfterHands = 0.5f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.01f;
constexpr float kPieShownSeconds = 0.9f;
constexpr float kHourDegrees = -30.f;
constexpr int kEasyPies = 10;
constexpr int kHardPies = 15;

// These are child positions in each pie's ObjectSequence, so they must follow the order in which
// the looks were added.
constexpr int kRaw = 0, kBaked = 1, kBurnt = 2;

using Step = void (PieClock::*)();
using HandStep = void (PieClock::*)(Object*);
// These tables are indexed by oven, so entry i must be the method that passes i on; a swapped
// entry would act on another oven.
constexpr PieClock::PerOven<Step> kClick{&PieClock::click0, &PieClock::click1, &PieClock::click2,
                                         &PieClock::click3};
constexpr PieClock::PerOven<Step> kNotFix{&PieClock::notFix0, &PieClock::notFix1, &PieClock::notFix2,
                                          &PieClock::notFix3};
constexpr PieClock::PerOven<Step> kMakePieDisapear{&PieClock::makePieDisapear0, &PieClock::makePieDisapear1,
                                                   &PieClock::makePieDisapear2, &PieClock::makePieDisapear3};
constexpr PieClock::PerOven<HandStep> kRestartMin{
    &PieClock::restartRoationMin0, &PieClock::restartRoationMin1, &PieClock::restartRoationMin2,
    &PieClock::restartRoationMin3};
constexpr PieClock::PerOven<HandStep> kRestartHr{&PieClock::restartRoationHr0, &PieClock::restartRoationHr1,
                                                 &PieClock::restartRoationHr2, &PieClock::restartRoationHr3};

std::size_t slot(int i) {
    return static_cast<std::size_t>(i);
}
// Gives each oven its own timer name, such as "notFix2" for oven 2.
std::string numbered(const char* family, int i) {
    return family + std::to_string(i);
}

}  // namespace

// The digits are tried in ascending order, not by their place in the name: "door21" gives 1,
// because 1 is tested before 2.
int ovenIndexIn(const std::string& name) {
    for (int i = 0; i < kOvens; ++i)
        if (name.find(static_cast<char>('0' + i)) != std::string::npos) return i;
    return -1;
}

int PieClock::piesToWin() const {
    return hard_ ? kHardPies : kEasyPies;
}

bool PieClock::inPlay(int i) const {
    return hard_ || i == 1 || i == 2;
}

// ---- set-up

void PieClock::start() {
    // Set first, because piesToWin and inPlay below both depend on it.
    hard_ = KavoUtils::Interface::DificultyLevel::SelectedDifficulty == 1;

    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    if (auto* shown = progress.get()) {
        shown->goal = piesToWin();
        shown->set(goodPiesCount);
    }

    for (int i = 0; i < kOvens; ++i) {
        engine::Animator* door = ovenDoors[slot(i)].get();
        // An oven out of play is hidden whole and gets no click handler; doGame applies the same
        // test, so its clock and timers do not start either.
        if (!inPlay(i)) {
            for (Object* part : {clocks[slot(i)].get(), oven[slot(i)].get(), pies[slot(i)].get(),
                                 door ? &door->object() : nullptr})
                if (part) part->setActive(false);
            continue;
        }
        if (door) {
            // The doors share one handler, which finds the oven again from the target's name.
            subscribe(door->object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { openDoorAndCheck(target, type); });
            // Plays the state directly instead of calling DoorBehavior::playIdle, so the door does
            // not take clicks until the timer set in doGame fires.
            door->play("idle_usa_cuptor");
        }
        if (Object* clock = clocks[slot(i)].get()) {
            clockFr = clockFrRand.getRandom();
            if (auto* faces = clock->getComponent<KavoUtils::Visual::ObjectSequence>())
                faces->setCurrentChildIndex(clockFr);
            Tweens::scale(*clock, engine::Vec3{0, 0, 0}, kShrinkSeconds);
        }
    }
    doGame();
}

void PieClock::doGame() {
    for (int i = 0; i < kOvens; ++i) {
        if (!inPlay(i)) continue;
        const float at = static_cast<float>(i);
        if (Object* clock = clocks[slot(i)].get())
            Tweens::scale(*clock, engine::Vec3{1, 1, 0}, kGrowSeconds).ease(engine::Ease::Linear).delay(at);
        // The start is staggered by oven: oven 1 turns from 1.2 s and takes clicks from 1.7 s,
        // oven 3 from 3.6 s and 4.1 s. At easy level the first hands therefore move at 1.2 s,
        // since oven 0 is out of play.
        const float handsAt = kHandsStartStep * at;
        turnMinuteHand(i, handsAt);
        if (Object* hour = hours[slot(i)].get()) {
            Tweens::rotate(*hour, kHourDegrees, kTurnSeconds)
                .ease(engine::Ease::Linear)
                .delay(handsAt)
                .onComplete([self = handle<PieClock>(), i, hand = hour->handle()] {
                    // The callback holds handles, not pointers, and does nothing if the game is
                    // gone by the time the turn ends.
                    if (PieClock* game = self.get()) (game->*kRestartHr[slot(i)])(hand.get());
                });
        }
        invoke(numbered("click", i), handsAt + kClickAfterHands, [this, i] { (this->*kClick[slot(i)])(); });
    }
}

// ---- the clocks

void PieClock::click(int i) {
    canClickOnOven[slot(i)] = true;
}

void PieClock::turnMinuteHand(int i, float delay) {
    Object* minute = minutes[slot(i)].get();
    if (!minute) return;
    // An end angle of -360 looks the same as 0, so the mode asks for the whole turn rather than
    // the shortest way.
    Tweens::rotate(*minute, -360.f, kTurnSeconds, engine::RotateMode::FastBeyond360)
        .ease(engine::Ease::Linear)
        .delay(delay)
        .onComplete([self = handle<PieClock>(), i, hand = minute->handle()] {
            if (PieClock* game = self.get()) (game->*kRestartMin[slot(i)])(hand.get());
        });
}

void PieClock::restartRoationMin(int i, Object* curMin) {
    // A hand that has gone is looked up again in its slot; if that is empty too, this oven's
    // minute loop ends here.
    if (!curMin) curMin = minutes[slot(i)].get();
    if (!curMin) return;
    // Back to exactly 0, so each turn starts from the same angle and no error builds up over the
    // loops.
    curMin->transform().setLocalRotation(0);
    turnMinuteHand(i, kRestSeconds);
}

// Runs when an hour turn ends, which is when the pie becomes ready. For oven 1 the first turn ends
// at 1.2 + 4 = 5.2 s, the pie is ready until 6.8 s, and the next hour is reached at 10.8 s.
void PieClock::restartRoationHr(int i, Object* curHr) {
    isFix[slot(i)] = true;
    // Uses the same delay as the next turn below, so the ready window closes as the hand starts to
    // move.
    invoke(numbered("notFix", i), kRestSeconds, [this, i] { (this->*kNotFix[slot(i)])(); });
    // Counted at the start of the rest. This does not spoil a ready pie, because openDoorAndCheck
    // tests isFix before the count.
    ++rotateCounter[slot(i)];
    if (!curHr) curHr = hours[slot(i)].get();
    if (!curHr) return;
    // Turns relative to the current angle, so the hours add up: -30, -60, -90 and so on.
    Tweens::rotateBy(*curHr, kHourDegrees, kTurnSeconds)
        .ease(engine::Ease::Linear)
        .delay(kRestSeconds)
        .onComplete([self = handle<PieClock>(), i, hand = curHr->handle()] {
            if (PieClock* game = self.get()) (game->*kRestartHr[slot(i)])(hand.get());
        });
}

void PieClock::notFix(int i) {
    isFix[slot(i)] = false;
}

// ---- the doors

void PieClock::openDoorAndCheck(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || !target) return;
    const int i = ovenIndexIn(target->name());
    // The flag stays false from an accepted click until the door has shut again, so further clicks
    // on an open oven are ignored.
    if (i < 0 || !canClickOnOven[slot(i)]) return;

    if (engine::Animator* door = ovenDoors[slot(i)].get()) door->play("down_usa_cuptor");
    canClickOnOven[slot(i)] = false;

    if (isFix[slot(i)]) {
        engine::Console::log("ok");
        sounds.play(goodFXClip);
        spawnEffect(goodEffect, i);
        showPie(i, kBaked);
        ++goodPiesCount;
        if (auto* shown = progress.get()) shown->set(goodPiesCount);
        // Equality is enough: the count rises by one per click, and goodEnd blocks clicks once the
        // goal is met.
        if (goodPiesCount == piesToWin()) {
            engine::Console::log("END GAME GOOD");
            goodEnd();
        }
    } else {
        engine::Console::log("not ok");
        // Outside the rest, a count of 0 means the pie has not seen a full hour and is raw; 1 or
        // more means its moment has passed and it is burnt.
        if (rotateCounter[slot(i)] >= 1) {
            spawnEffect(burnEffect, i);
            showPie(i, kBurnt);
        } else {
            showPie(i, kRaw);
        }
        // Starts at 0, so without a life display the first wrong pie ends the game.
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("PieClock: the life display is missing, the game ends", &object());
        if (livesLeft > 0) {
            engine::Console::log("bad hit");
            sounds.play(badFXClip);
        } else {
            engine::Console::log("end game bad");
            canClick = false;
            die(0);
        }
    }
    // The pie goes after 0.9 s, well before the door is shut again at about 0.35 + 1.5 + 0.35 =
    // 2.2 s, when playIdle shows a new raw one.
    invoke(numbered("makePieDisapear", i), kPieShownSeconds,
           [this, i] { (this->*kMakePieDisapear[slot(i)])(); });
}

void PieClock::makePieDisapear(int i) {
    if (Object* pie = pies[slot(i)].get()) pie->setActive(false);
}

void PieClock::showPie(int i, int look) {
    // Changes the look only; whether the pie is visible is left to makePieDisapear and
    // DoorBehavior::playIdle.
    if (Object* pie = pies[slot(i)].get())
        if (auto* looks = pie->getComponent<KavoUtils::Visual::ObjectSequence>())
            looks->setCurrentChildIndex(look);
}

void PieClock::spawnEffect(const engine::Handle<Object>& templ, int i) {
    Object* original = templ.get();
    Object* pie = pies[slot(i)].get();
    if (!original || !pie) return;
    const engine::Vec3 at = pie->transform().position();
    Object* effect = Object::instantiate(*original, {at.x, at.y + 0.5f, 0});
    // The template is inactive, so the copy has to be switched on.
    effect->setActive(true);
    // The copy rises and fades, then goes: nothing else owns it.
    for (auto* renderer : effect->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, 0.8f).delay(0.4f);
    // The rise lasts 1.2 s, as long as the fade's 0.4 s delay plus its 0.8 s, so the copy is
    // destroyed just as it has faded out.
    Tweens::moveBy(*effect, {0, 0.6f, 0}, 1.2f).onComplete([copy = effect->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

// ---- the end

void PieClock::goodEnd() {
    // Cleared before the game ends, so a late click can neither count another pie nor cost a life.
    canClick = false;
    for (int i = 0; i < kOvens; ++i) {
        // Each loop restarts from the completion of its own tween, so both hands of every oven
        // have to be stopped.
        if (Object* minute = minutes[slot(i)].get()) Tweens::kill(*minute);
        if (Object* hour = hours[slot(i)].get()) Tweens::kill(*hour);
    }
    die(1);
}

// ---- the numbered families: the same steps, one oven each

void PieClock::click0() {
    click(0);
}
void PieClock::click1() {
    click(1);
}
void PieClock::click2() {
    click(2);
}
void PieClock::click3() {
    click(3);
}
void PieClock::restartRoationMin0(Object* curMin) {
    // The hand comes from a tween callback and may be null by then; the shared method handles
    // that.
    restartRoationMin(0, curMin);
}
void PieClock::restartRoationMin1(Object* curMin) {
    restartRoationMin(1, curMin);
}
void PieClock::restartRoationMin2(Object* curMin) {
    restartRoationMin(2, curMin);
}
void PieClock::restartRoationMin3(Object* curMin) {
    restartRoationMin(3, curMin);
}
void PieClock::restartRoationHr0(Object* curHr) {
    restartRoationHr(0, curHr);
}
void PieClock::restartRoationHr1(Object* curHr) {
    restartRoationHr(1, curHr);
}
void PieClock::restartRoationHr2(Object* curHr) {
    restartRoationHr(2, curHr);
}
void PieClock::restartRoationHr3(Object* curHr) {
    restartRoationHr(3, curHr);
}
void PieClock::notFix0() {
    notFix(0);
}
void PieClock::notFix1() {
    notFix(1);
}
void PieClock::notFix2() {
    notFix(2);
}
void PieClock::notFix3() {
    notFix(3);
}
void PieClock::makePieDisapear0() {
    makePieDisapear(0);
}
void PieClock::makePieDisapear1() {
    makePieDisapear(1);
}
void PieClock::makePieDisapear2() {
    makePieDisapear(2);
}
void PieClock::makePieDisapear3() {
    makePieDisapear(3);
}

}  // namespace KavoUtils::Games::PieClock
