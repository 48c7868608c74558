/*
 * Turns clicks on the fan's buttons into opened drawers, decorations and the final celebration. At
 * the start every button and choice gets a handler, and the drawers are filled in the same
 * category order. A click then passes through a thin handler for its category into a shared
 * method, except for colours, which tint the paper directly. Two flags steer it all: canClick lets
 * input through until the end begins, and canClickOnBif, set by the first choice, lets the done
 * button finish the game.
 */
#include "kavo/games/fan_decorating/EvantaiGame.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::FanDecorating {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kEndSeconds = 1.f;

// Gives the position of target in its category, or -1 if it is not there. The check on target
// keeps a null one from matching an empty handle.
int indexIn(const EvantaiGame::Choices& choices, const Object* target) {
    for (int i = 0; i < kChoices; ++i)
        if (target && choices[static_cast<std::size_t>(i)].get() == target) return i;
    return -1;
}

}  // namespace

void EvantaiGame::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    clickFXClip = sounds.effect(clickFX, "clickFX");

    using Handler = void (EvantaiGame::*)(Object*, MouseEventType);
    // Subscribes one handler to one object and skips handles that are empty. The inner lambda
    // copies the member pointer, because the parameter is gone by the time a click arrives.
    const auto listen = [this](const engine::Handle<Object>& o, Handler handler) {
        if (Object* obj = o.get())
            subscribe(
                obj->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                [this, handler](Object* target, MouseEventType type) { (this->*handler)(target, type); });
    };
    // This table, items and kChoose share one index, the category number: 0 colours, 1 forms, 2
    // flowers, 3 cords. Reordering one alone would make a button open one drawer and its choices
    // decorate as another.
    constexpr std::array<Handler, kCategories> kButtons{
        &EvantaiGame::showOrHideTheColors, &EvantaiGame::showOrHideTheForm,
        &EvantaiGame::showOrHideTheFlowers, &EvantaiGame::showOrHideTheSnur};
    const std::array<const Choices*, kCategories> items{&colorSmall, &formSmall, &flowerSmall, &snurSmall};
    constexpr std::array<Handler, kCategories> kChoose{
        &EvantaiGame::colorTheEvantai, &EvantaiGame::putFormOnTheEvantai, &EvantaiGame::putFlowerOnTheEvantai,
        &EvantaiGame::putSnurOnTheEvantai};
    // Emptied first so that the drawers added below get the indices 0 to 3, which showOrHide later
    // passes to press.
    drawers.drawers.clear();
    drawers.frame = cadru;
    for (std::size_t c = 0; c < kCategories; ++c) {
        listen(buttons[c], kButtons[c]);
        KavoUtils::GameUtil::SlidingDrawers::Drawer drawer{buttons[c], {}};
        for (const auto& item : *items[c]) {
            listen(item, kChoose[c]);
            drawer.items.push_back(item);
        }
        drawers.drawers.push_back(drawer);
    }
    listen(doneBtn, &EvantaiGame::endGame);
    doGame();
}

// Hides the three decorations until one is chosen. The colour needs no such step, as it is a tint
// on paper that stays visible.
void EvantaiGame::doGame() {
    drawers.nowOpen.clear();
    for (const auto* big : {&formBig, &flowerBig, &snurBig})
        if (Object* o = big->get()) o->setActive(false);
}

// ---- the drawers

void EvantaiGame::showOrHide(int category, Object* target, MouseEventType type) {
    // Other pointer events reach this handler too, so anything but a click is dropped. After the
    // end has begun, canClick drops clicks as well.
    if (type != MouseEventType::CLICK || !canClick || !target) return;
    using Press = KavoUtils::GameUtil::SlidingDrawers::Press;
    // A press the drawers ignore stays silent, so the sound tells the child that something moved.
    if (drawers.press(category) != Press::Ignored) sounds.play(clickFXClip);
}

// These four exist because the table in start needs one member function per category; the number
// passed is the drawer's index there.
void EvantaiGame::showOrHideTheColors(Object* target, MouseEventType type) {
    showOrHide(0, target, type);
}
void EvantaiGame::showOrHideTheForm(Object* target, MouseEventType type) {
    showOrHide(1, target, type);
}
void EvantaiGame::showOrHideTheFlowers(Object* target, MouseEventType type) {
    showOrHide(2, target, type);
}
void EvantaiGame::showOrHideTheSnur(Object* target, MouseEventType type) {
    showOrHide(3, target, type);
}

// ---- the choices

engine::Color EvantaiGame::fanColor() const {
    // White stands both for paper not yet tinted and for a missing paper or renderer.
    Object* paper = whiteBg.get();
    auto* sprite = paper ? paper->getComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite || !sprite->effects.tint) return engine::Color::white();
    return sprite->effects.tintColor;
}

// Works like choose, but there is no object to reveal: the index picks an entry of colorBig, so
// the third choice, i = 2, gives orange.
void EvantaiGame::colorTheEvantai(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick) return;
    const int i = indexIn(colorSmall, target);
    if (i < 0) return;
    spawn(clickEffect, target, 0.6f);
    sounds.play(clickFXClip);
    if (Object* paper = whiteBg.get())
        if (auto* sprite = paper->getComponent<engine::SpriteRenderer>()) {
            // The flag has to go with the colour, since fanColor reads the colour only when the
            // flag is set.
            sprite->effects.tint = true;
            sprite->effects.tintColor = colorBig[static_cast<std::size_t>(i)];
        }
    canClickOnBif = true;
}

// Shared by forms, flowers and cords. Each category has one object on the fan and only its frame
// changes, so a new choice replaces the earlier one.
void EvantaiGame::choose(const Choices& choices, Object* target, MouseEventType type,
                         const engine::Handle<Object>& big) {
    if (type != MouseEventType::CLICK || !canClick) return;
    const int i = indexIn(choices, target);
    if (i < 0) return;
    spawn(clickEffect, target, 0.6f);
    sounds.play(clickFXClip);
    if (Object* o = big.get()) {
        o->setActive(true);
        if (auto* looks = o->getComponent<KavoUtils::Visual::ObjectSequence>())
            looks->setCurrentChildIndex(i);
    }
    canClickOnBif = true;
}

void EvantaiGame::putFormOnTheEvantai(Object* target, MouseEventType type) {
    choose(formSmall, target, type, formBig);
}
void EvantaiGame::putFlowerOnTheEvantai(Object* target, MouseEventType type) {
    choose(flowerSmall, target, type, flowerBig);
}
void EvantaiGame::putSnurOnTheEvantai(Object* target, MouseEventType type) {
    choose(snurSmall, target, type, snurBig);
}

// ---- the end

void EvantaiGame::endGame(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || !target) return;
    // The done button answers even now, but leaves both flags alone, so the game goes on. A click
    // during the 0.35 s shake does not start another on top of it.
    if (!canClickOnBif) {
        // Nothing chosen yet: the button only shakes its head.
        if (!Tweens::isTweening(*target)) Tweens::punchRotation(*target, 10.f, 0.35f);
        return;
    }
    engine::Console::log("END GAME GOOD");
    // The effect lasts 1.5 s against the 1 s before theEnd, so it is still fading, from 0.75 s on,
    // when the end comes.
    spawn(finalEffect, whiteBg.get(), kEndSeconds + 0.5f);
    // Cleared before the wait, so that in the last second no click can change the fan or start the
    // end twice.
    canClick = false;
    canClickOnBif = false;
    sounds.play(goodFXClip);
    invoke("theEnd", kEndSeconds, [this] { theEnd(); });
}

void EvantaiGame::theEnd() {
    die(1);
}

// Copies an inactive template to the place of `at` and removes the copy after `seconds`. With 0.6,
// it rises 0.4 units throughout, stays opaque for 0.3 s and fades over the other 0.3 s.
void EvantaiGame::spawn(const engine::Handle<Object>& templ, Object* at, float seconds) {
    Object* original = templ.get();
    if (!original || !at) return;
    Object* effect = Object::instantiate(*original, at->transform().position());
    effect->setActive(true);
    // The copy fades, then goes: nothing else owns it.
    for (auto* renderer : effect->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, seconds * 0.5f).delay(seconds * 0.5f);
    // Holds a handle, not a pointer, because the copy may already be gone when the tween
    // completes.
    Tweens::moveBy(*effect, {0, 0.4f, 0}, seconds).onComplete([copy = effect->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

}  // namespace KavoUtils::Games::FanDecorating
