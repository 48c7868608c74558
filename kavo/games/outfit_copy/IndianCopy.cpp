/*
 * Runs one round of copying an outfit. Starting wires the drawer buttons, the choices and the done
 * button to their click handlers, then deals the model random looks. A choice sets the frame of
 * one of Bopsik's layers and arms the done button, which compares both outfits frame by frame and
 * ends in a win, a lost life or the end of the game. Once `canClick` is off, all three handlers
 * ignore clicks.
 */
#include "kavo/games/outfit_copy/IndianCopy.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::OutfitCopy {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kDrawerDistance = -2.649f;
constexpr float kDrawerSeconds = 0.1f;
constexpr float kEndSeconds = 1.5f;
constexpr std::array<const char*, kParts> kLogs{"bluza", "pantaloni", "fata", "decor"};

// Casts without checking: a negative index would become a huge one, so callers test the range
// first.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Gives -1 when the object or its ObjectSequence is absent, which no real look (0 to 4) can equal.
int lookOf(const engine::Handle<Object>& o) {
    ObjectSequence* looks = o ? o->getComponent<ObjectSequence>() : nullptr;
    return looks ? static_cast<int>(looks->CurrentChildIndex()) : -1;
}

}  // namespace

// The result is 0 to 3 for any name, so callers may index the part arrays with it directly.
int partOfChoice(const std::string& name) {
    if (name.find("bluza") != std::string::npos) return 0;
    if (name.find("pantaloni") != std::string::npos) return 1;
    if (name.find("fata") != std::string::npos) return 2;
    return 3;
}

int IndianCopy::modelLook(int p) const {
    return p >= 0 && p < kParts ? lookOf(Indian[at(p)]) : -1;
}

int IndianCopy::bopsikLook(int p) const {
    return p >= 0 && p < kParts ? lookOf(Bopsik[at(p)]) : -1;
}

void IndianCopy::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    clickFXClip = sounds.effect(clickFX, "clickFX");

    drawers.drawers.clear();
    drawers.frame = whiteBg;
    drawers.distance = kDrawerDistance;
    drawers.seconds = kDrawerSeconds;
    drawers.ease = engine::Ease::Linear;
    for (int p = 0; p < kParts; ++p) {
        if (Object* button = buttons[at(p)].get())
            subscribe(button->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { showOrHide(target, type); });
        if (Object* layer = Bopsik[at(p)].get()) layer->setActive(false);
        KavoUtils::GameUtil::SlidingDrawers::Drawer drawer{buttons[at(p)], {}};
        for (const auto& choice : *allSmall[at(p)]) {
            if (Object* o = choice.get())
                subscribe(o->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                          [this](Object* target, MouseEventType type) { dressUp(target, type); });
            drawer.items.push_back(choice);
        }
        // Added even when the button handle is empty, so that a drawer's index stays equal to its
        // part number; `showOrHide` passes that number to `press`.
        drawers.drawers.push_back(drawer);
    }
    if (Object* done = doneBtn.get())
        subscribe(done->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { check(target, type); });
    doGame();
}

void IndianCopy::doGame() {
    for (int p = 0; p < kParts; ++p) {
        // A fresh Randomizer for each part lets two parts draw the same look, such as 3, 3, 0, 1;
        // a shared one would not repeat a number.
        KavoUtils::GameUtil::Randomizer look(0, kLooks - 1, false);
        if (Object* part = Indian[at(p)].get())
            if (auto* looks = part->getComponent<ObjectSequence>())
                looks->setCurrentChildIndex(look.getRandom());
    }
}

void IndianCopy::showOrHide(Object* button, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || !button) return;
    for (int p = 0; p < kParts; ++p)
        if (buttons[at(p)].get() == button) {
            if (drawers.press(p) != KavoUtils::GameUtil::SlidingDrawers::Press::Ignored)
                sounds.play(clickFXClip);
            return;
        }
}

void IndianCopy::dressUp(Object* choice, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || !choice) return;
    const int part = partOfChoice(choice->name());
    int look = -1;
    // The name gives only the part; the look is the position of this very object in that part's
    // list. The third entry of `pantsSmall` gives part 1, look 2. An object not in the list leaves
    // -1 and changes nothing.
    for (int i = 0; i < kLooks; ++i)
        if ((*allSmall[at(part)])[at(i)].get() == choice) look = i;
    if (look < 0) return;
    sounds.play(clickFXClip);
    engine::Console::log(kLogs[at(part)]);
    if (Object* layer = Bopsik[at(part)].get()) {
        layer->setActive(true);
        if (auto* looks = layer->getComponent<ObjectSequence>()) looks->setCurrentChildIndex(look);
    }
    spawn(clickEffect, choice, 0.6f);
    canClickOnCheck = true;
}

void IndianCopy::check(Object* button, MouseEventType type) {
    if (type != MouseEventType::CLICK || !button || !canClick) return;
    if (!canClickOnCheck) {
        // Nothing new to compare: the button only shakes its head.
        if (!Tweens::isTweening(*button)) Tweens::punchRotation(*button, 10.f, 0.35f);
        return;
    }
    // Disarmed before comparing, so pressing done again on the same wrong outfit costs no second
    // life; the next choice arms it again.
    canClickOnCheck = false;
    bool same = true;
    // One difference is enough: looks 2, 0, 4, 1 against 2, 0, 3, 1 fail at part 2, and `same`
    // stays false from there.
    for (int p = 0; p < kParts; ++p) same = same && modelLook(p) == bopsikLook(p);
    if (!same) {
        // Stays 0 when the life display is absent, which leads to the losing branch below.
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("IndianCopy: the life display is missing, the game ends", &object());
        if (livesLeft > 0) {
            engine::Console::log("bad hit");
            sounds.play(badFXClip);
            Tweens::punchRotation(*button, 10.f, 0.35f);
        } else {
            engine::Console::log("end game bad");
            canClick = false;
            die(0);
        }
        return;
    }
    engine::Console::log("end game good");
    canClick = false;
    // The celebration lasts 2 seconds against the 1.5 second wait, so it is still fading when the
    // game ends.
    spawn(finalEffect, bigEffPos.get(), kEndSeconds + 0.5f);
    sounds.play(goodFXClip);
    invoke("die", kEndSeconds, [this] { die(1); });
}

void IndianCopy::spawn(const engine::Handle<Object>& templ, Object* where, float seconds) {
    Object* original = templ.get();
    if (!original || !where) return;
    Object* effect = Object::instantiate(*original, where->transform().position());
    effect->setActive(true);
    // The copy fades, then goes: nothing else owns it.
    for (auto* renderer : effect->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, seconds * 0.5f).delay(seconds * 0.5f);
    // With 0.6 seconds, the copy rises throughout, stays opaque for 0.3 and fades for 0.3. The
    // callback holds a handle rather than a pointer, because the copy may be destroyed before the
    // tween completes.
    Tweens::moveBy(*effect, {0, 0.4f, 0}, seconds).onComplete([copy = effect->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

}  // namespace KavoUtils::Games::OutfitCopy
