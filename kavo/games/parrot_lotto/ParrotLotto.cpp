/*
 * Runs the lotto from the deal to the win or the loss. start wires the clicks and calls startGame,
 * which draws the cards once; doGame then opens a turn by shuffling the lower halves and laying
 * out offers from mediumOffers or hardOffers. A right pick in checkCard closes input and passes by
 * timers to showUp and reloadGame, which goes on to the next card or to theEnd; a wrong one takes
 * a life and may lead to badEnd. counter changes only in reloadGame, so the delayed steps still
 * refer to the card just solved.
 */
#include "kavo/games/parrot_lotto/ParrotLotto.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/ArrayUtils.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::ParrotLotto {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;
using KavoUtils::GameUtil::Randomizer;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kBlinkSeconds = 0.4f;
constexpr float kShowUpSeconds = 0.5f;
constexpr float kNextCardSeconds = 1.f;
constexpr float kEndSeconds = 1.f;
constexpr float kBadEndHardSeconds = 1.f;
constexpr float kBadEndMediumSeconds = 1.5f;
constexpr int kLastGroupStart = kFrames - kFramesPerGroup;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

ObjectSequence* sequenceOf(Object* o) {
    return o ? o->getComponent<ObjectSequence>() : nullptr;
}

void show(const engine::Handle<Object>& o, int frame) {
    if (ObjectSequence* looks = sequenceOf(o.get())) looks->setCurrentChildIndex(frame);
}

int shown(const engine::Handle<Object>& o) {
    ObjectSequence* looks = sequenceOf(o.get());
    return looks ? static_cast<int>(looks->CurrentChildIndex()) : -1;
}

void setActive(const engine::Handle<Object>& o, bool on) {
    if (Object* obj = o.get()) obj->setActive(on);
}

// A frame from `min` ... `max` that is not `never`.
int drawAvoiding(Randomizer& rand, int never) {
    // Redraws until the value differs, so the range must hold something other than `never` or the
    // loop does not end; the ranges used here span at least four values.
    for (;;) {
        const int f = rand.getRandom();
        if (f != never) return f;
    }
}

}  // namespace

// The decoys keep part of the right answer: the same picture with a neighbouring number, or the
// same number with a frame 4 or 1 away; the last changes both. Steps turn downwards where they
// would leave 0 ... 19 or 0 ... 9. For x = 7, n = 9 the offers are {7, 9}, {7, 8}, {11, 9}, {6, 9}
// and {15, 7}.
std::array<Offer, kCards> hardOffers(int x, int n) {
    const bool lastOfGroup = x % kFramesPerGroup == kFramesPerGroup - 1;
    return {Offer{x, n}, Offer{x, n == 9 ? n - 1 : n + 1}, Offer{x >= kLastGroupStart ? x - 4 : x + 4, n},
            Offer{lastOfGroup ? x - 1 : x + 1, n}, Offer{x >= 12 ? x - 8 : x + 8, n >= 8 ? n - 2 : n + 2}};
}

// For x = 6 the group is 1 (frames 4 ... 7): offer 1 is 4, 5 or 7, offer 2 is 10, and offers 3 and
// 4 come from 0 ... 3 or from 8 ... 19 without 10. No decoy can equal x, because offer 1 avoids it
// and the rest lie in other groups.
std::array<int, kCards> mediumOffers(int x) {
    const int group = x / kFramesPerGroup;
    const int groupStart = group * kFramesPerGroup;
    std::array<int, kCards> offers{};
    offers[0] = x;
    Randomizer sameGroup(groupStart, groupStart + kFramesPerGroup - 1, false);
    offers[1] = drawAvoiding(sameGroup, x);
    // kCards - 1 serves here as the index of the last group: 20 frames in fours give 5 groups, as
    // many as there are cards.
    const int nextPlace = group == kCards - 1 ? x - 4 : x + 4;
    offers[2] = nextPlace;
    if (group == 0 || group == kCards - 1) {
        // Both from the other groups, different from each other (one randomizer).
        Randomizer others = group == 0 ? Randomizer(kFramesPerGroup, kFrames - 1, false)
                                       : Randomizer(0, kLastGroupStart - 1, false);
        offers[3] = drawAvoiding(others, nextPlace);
        offers[4] = drawAvoiding(others, nextPlace);
    } else {
        for (std::size_t slot = 3; slot < 5; ++slot) {
            Randomizer coin(0, 1, false);
            if (coin.getRandom() == 0) {
                Randomizer later(groupStart + kFramesPerGroup, kFrames - 1, false);
                offers[slot] = drawAvoiding(later, nextPlace);
            } else {
                Randomizer earlier(0, groupStart - 1, false);
                // No check against nextPlace is needed: in a middle group it is x + 4, which lies
                // after this range.
                offers[slot] = earlier.getRandom();
            }
        }
    }
    return offers;
}

// ---- set-up

void ParrotLotto::start() {
    hard_ = KavoUtils::Interface::DificultyLevel::SelectedDifficulty == 1;
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");

    for (int i = 0; i < kCards; ++i) {
        setActive(fullCardUp[at(i)], false);
        setActive(numbersUpperDown[at(i)], false);
        setActive(circlesUpperDown[at(i)], false);
        if (Object* half = halfCardDown[at(i)].get())
            subscribe(half->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { checkCard(target, type); });
    }
    startGame();
}

void ParrotLotto::startGame() {
    // push_back makes the index the card position, so both lists must be empty on entry.
    // correctNumbers stays empty on the medium level and may be read only behind hard_.
    for (int i = 0; i < kCards; ++i) {
        const int frame = upCardRand.getRandom();
        correctFrames.push_back(frame);
        show(halfCardUp[at(i)], frame);
        // Comes after show, because setOutline reaches only the look currently shown.
        setOutline(i, false);
        if (hard_) {
            const int number = numbersFrRand.getRandom();
            show(numbersUpperUp[at(i)], number);
            correctNumbers.push_back(number);
        }
    }
    doGame();
}

// ---- a card's turn

void ParrotLotto::setOutline(int card, bool on) {
    ObjectSequence* looks = sequenceOf(halfCardUp[at(card)].get());
    Object* frame = looks ? looks->CurrentChild() : nullptr;
    if (!frame) return;
    if (auto* sprite = frame->getComponent<engine::SpriteRenderer>()) sprite->effects.outline = on;
}

void ParrotLotto::blink() {
    ObjectSequence* looks = sequenceOf(halfCardUp[at(counter)].get());
    Object* frame = looks ? looks->CurrentChild() : nullptr;
    if (!frame) return;
    if (auto* sprite = frame->getComponent<engine::SpriteRenderer>())
        sprite->effects.outline = !sprite->effects.outline;
}

void ParrotLotto::doGame() {
    clickedAlready.clear();
    canClick = true;
    invokeRepeating("blink", 0, kBlinkSeconds, [this] { blink(); });

    // Offer 0 is the right one, so shuffling the handles is what varies its place. On the hard
    // level circlesDown must take the same order, since checkCard pairs a half with its circle by
    // slot.
    KavoUtils::Common::ArrayUtils::randomize(halfCardDown);
    if (hard_) KavoUtils::Common::ArrayUtils::randomizeSameOrder(circlesDown);
    if (hard_)
        doGameBig();
    else
        doGameMiddle();
}

void ParrotLotto::doGameMiddle() {
    for (int i = 0; i < kCards; ++i) {
        setActive(numbersDown[at(i)], false);
        setActive(circlesDown[at(i)], false);
        setActive(numbersUpperUp[at(i)], false);
        setActive(circlesUpperUp[at(i)], false);
    }
    const std::array<int, kCards> offers = mediumOffers(correctFrames[at(counter)]);
    for (int slot = 0; slot < kCards; ++slot) show(halfCardDown[at(slot)], offers[at(slot)]);
}

void ParrotLotto::doGameBig() {
    for (int i = 0; i < kCards; ++i) {
        setActive(numbersDown[at(i)], false);
        setActive(circlesUpperUp[at(i)], false);
    }
    const auto offers = hardOffers(correctFrames[at(counter)], correctNumbers[at(counter)]);
    for (int slot = 0; slot < kCards; ++slot) {
        show(halfCardDown[at(slot)], offers[at(slot)].frame);
        show(circlesDown[at(slot)], offers[at(slot)].number);
    }
}

// ---- a pick

int ParrotLotto::offeredIndex(const Object* half) const {
    for (int i = 0; i < kCards; ++i)
        if (half && halfCardDown[at(i)].get() == half) return i;
    return -1;
}

void ParrotLotto::checkCard(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || !target) return;
    const int slot = offeredIndex(target);
    if (slot < 0) return;
    // A half already found wrong is ignored, so a second click on it costs no life.
    for (const auto& tried : clickedAlready)
        if (tried.get() == target) return;

    const int x = correctFrames[at(counter)];
    // Compares what is shown, not the slot. With x = 7 and number 9 on the hard level, the offer
    // {7, 8} has the right picture but fails on 8 against 9.
    const bool right = shown(halfCardDown[at(slot)]) == x &&
                       (!hard_ || shown(circlesDown[at(slot)]) == correctNumbers[at(counter)]);
    engine::Animator* bird = parrot.get();
    if (right) {
        engine::Console::log("ok");
        // Stays closed until doGame reopens it, so no second pick counts while the timers run.
        canClick = false;
        cancelInvoke("blink");
        if (bird) bird->play("good_papagal");
        sounds.play(goodFXClip);
        if (auto* shown = progress.get()) shown->set(counter + 1);
        // The blink has to be cancelled as well: it toggles the outline, so a later tick would
        // light it again.
        setOutline(counter, false);
        target->setActive(false);
        if (hard_) setActive(circlesDown[at(slot)], false);
        if (Object* original = effect.get()) {
            Object* copy = Object::instantiate(*original, effectPos[at(counter)]);
            copy->setActive(true);
            // The copy rises and fades, then goes: nothing else owns it.
            for (auto* renderer : copy->getComponentsInChildren<engine::RenderComponent>())
                Tweens::fade(*renderer, 0, 0.5f).delay(0.4f);
            // The fade ends at 0.4 + 0.5 = 0.9 s, together with this move, so the copy has faded
            // out when it is destroyed. The handle covers the case that it is gone earlier.
            Tweens::moveBy(*copy, {0, 0.7f, 0}, 0.9f).onComplete([handle = copy->handle()] {
                if (Object* o = handle.get()) Object::destroy(o);
            });
        }
        invoke("showUp", kShowUpSeconds, [this] { showUp(); });
        return;
    }

    clickedAlready.push_back(target->handle());
    if (bird) bird->play("bad_papagal");
    Tweens::punchRotation(*target, 8.f, 0.3f);
    // 0 is the fallback: without a LifeHUD the first wrong pick ends the game.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("ParrotLotto: the life display is missing, the game ends", &object());
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        sounds.play(badFXClip);
    } else {
        canClick = false;
        cancelInvoke("blink");
        engine::Console::log("end game bad");
        invoke("badEnd", hard_ ? kBadEndHardSeconds : kBadEndMediumSeconds, [this] { badEnd(); });
    }
}

void ParrotLotto::showUp() {
    const int x = correctFrames[at(counter)];
    if (Object* full = fullCardUp[at(counter)].get()) {
        full->setActive(true);
        // Four frames share one full picture: frame 13 gives 13 / 4 = 3.
        show(fullCardUp[at(counter)], x / kFramesPerGroup);
        full->transform().setLocalScale({0.2f, 0.2f, 1});
        Tweens::scale(*full, 1.f, 0.3f).ease(engine::Ease::OutBack);
    }
    if (hard_) {
        setActive(circlesUpperDown[at(counter)], true);
        show(circlesUpperDown[at(counter)], correctNumbers[at(counter)]);
    }
    invoke("reloadGame", kNextCardSeconds, [this] { reloadGame(); });
}

void ParrotLotto::reloadGame() {
    // rounds and counter rise together from 0, so stopping at 4 also keeps counter within the
    // five-element rows.
    if (rounds == kCards - 1) {
        engine::Console::log("END GAME GOOD");
        invoke("theEnd", kEndSeconds, [this] { theEnd(); });
        return;
    }
    ++rounds;
    ++counter;
    // Brings back the half, and on the hard level its circle, that the right pick hid.
    for (int i = 0; i < kCards; ++i) {
        setActive(halfCardDown[at(i)], true);
        if (hard_) setActive(circlesDown[at(i)], true);
    }
    doGame();
}

void ParrotLotto::badEnd() {
    die(0);
}

void ParrotLotto::theEnd() {
    die(1);
}

}  // namespace KavoUtils::Games::ParrotLotto
