/*
 * Runs the catching game. start hooks up the arrows, empties the row of bowls and sets sendCorn
 * repeating; update walks Bopsik while a key or an arrow is held. What he touches arrives in
 * hitSomething, which fills a bowl or takes a life and so decides the game. A loss calls die(0) at
 * once, while a win sets isDead first and calls die(1) after a delay, so that flag guards the time
 * between.
 */
#include "kavo/games/popcorn_catcher/PopcornCatcher.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/popcorn_catcher/BopsikAnimControler.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/LinearFlight.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PopcornCatcher {

using engine::Object;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kCornEvery = 1.5f;
// From 6.2 to -6.2 in 4 s is 3.1 units a second. With a new item every 1.5 s, two or three are in
// the air at a time.
constexpr float kFallSeconds = 4.f;
constexpr float kTopY = 6.2f;
constexpr float kBottomY = -6.2f;
/// Bopsik's walk: 0.07 units a frame at 60 frames a second.
constexpr float kWalkPerSecond = 0.07f * 60.f;
constexpr float kWinDelay = 1.5f;

}  // namespace

// An arrow not named "left" counts as the right one. Null when the wanted arrow is gone.
Object* PopcornCatcher::arrowButton(bool left) const {
    for (const auto& a : arrows)
        if (Object* o = a.get(); o && (o->name() == "left") == left) return o;
    return nullptr;
}

bool PopcornCatcher::keyHeld(bool left) const {
    return KavoUtils::GameUtil::HeldArrowButton::keysHeld(
        arrowButton(left), left ? engine::Key::LeftArrow : engine::Key::RightArrow);
}

void PopcornCatcher::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    goodEndFXClip = sounds.effect(goodEndFX, "goodEndFX");
    badFXClip = sounds.effect(badFX, "badFX");

    for (const auto& a : arrows) {
        Object* arrow = a.get();
        if (!arrow) continue;
        arrow->setActive(true);
        subscribe(arrow->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { moveLeftOrRight(target, type); });
    }
    for (const auto& corn : allSmallCorns)
        if (Object* o = corn.get()) o->setActive(false);
    invokeRepeating("sendCorn", 0, kCornEvery, [this] { sendCorn(); });
}

void PopcornCatcher::sendCorn() {
    KavoUtils::GameUtil::Randomizer kind(0, 2, true);
    const bool bad = kind.getRandom() == 2;
    Object* original = (bad ? badCorn : goodCorn).get();
    if (!original) {
        engine::Console::error("PopcornCatcher: an item template is missing", &object());
        // Without this the same error would be logged again every 1.5 s.
        cancelInvoke("sendCorn");
        return;
    }
    // A stone has no looks: -1 skips the choice below, and no popcorn look is drawn for it.
    const int look = bad ? -1 : cornFrRand.getRandom();
    // The draw is in hundredths: 685 becomes x 6.85. The range -5.00 to 6.85 lies within Bopsik's
    // walk of -6.85 to 7.43, so he can get under any item.
    posX = static_cast<float>(posXrand.getRandom()) / 100.f;
    Object* item =
        KavoUtils::GameUtil::sendAcross(*original, {posX, kTopY, 0}, {posX, kBottomY, 0}, kFallSeconds);
    if (auto* looks = item->getComponent<ObjectSequence>(); looks && look >= 0)
        looks->setCurrentChildIndex(look);
    engine::Console::log(std::string(bad ? "stone" : "popcorn") + " from x " + std::to_string(posX));
}

void PopcornCatcher::moveLeftOrRight(Object* target, MouseEventType type) {
    if (!canClick || !target) return;
    // The reference picks the flag once, so DOWN and UP of one arrow change the same direction and
    // leave the other alone.
    bool& going = target->name() == "left" ? goingLeft : goingRight;
    if (type == MouseEventType::DOWN) going = true;
    if (type == MouseEventType::UP) going = false;
}

void PopcornCatcher::update() {
    if (isDead) return;
    // A finger let go away from the arrow lets go of it too.
    KavoUtils::GameUtil::HeldArrowButton::letGoWhenReleased(goingLeft, arrowButton(true));
    KavoUtils::GameUtil::HeldArrowButton::letGoWhenReleased(goingRight, arrowButton(false));
    engine::Animator* a = bopsik.get();
    if (!a) return;
    Object& b = a->object();
    engine::Vec3 p = b.transform().position();
    // Scaled by the frame time, so his speed does not depend on the frame rate: 0.07 units at 60
    // frames a second, 0.14 at 30.
    const float step = kWalkPerSecond * engine::Time::deltaTime();
    // Left is tested first and wins when both directions are held. The clamp makes him stop
    // exactly on the limit: from -6.80 a step of 0.07 ends at -6.85, not -6.87.
    if ((keyHeld(true) || goingLeft) && p.x > kLeftmost) {
        p.x = std::max(kLeftmost, p.x - step);
        b.transform().setPosition(p);
    } else if ((keyHeld(false) || goingRight) && p.x < kRightmost) {
        p.x = std::min(kRightmost, p.x + step);
        b.transform().setPosition(p);
    }
}

// Copies are known by their name, which begins with that of their template, so the names given in
// the scene matter here.
bool PopcornCatcher::isItem(const Object& o) const {
    for (const auto& t : {goodCorn, badCorn})
        if (const Object* original = t.get(); original && o.name().starts_with(original->name())) return true;
    return false;
}

void PopcornCatcher::hitSomething(Object* item) {
    // His hit box also brushes the arrows at the edges: only what falls is caught.
    if (!item || !isItem(*item)) return;
    // The look is read before the item goes, as the bowl is to show the same one. Without an
    // ObjectSequence it is 0.
    auto* caught = item->getComponent<ObjectSequence>();
    const int look = caught ? static_cast<int>(caught->CurrentChildIndex()) : 0;
    Object::destroy(item);
    // Once the game is decided, what still falls changes nothing.
    if (isDead || gameIsDead) return;
    engine::Animator* a = bopsik.get();
    // Drops a return to idle still pending from the last catch, which would break into the new
    // animation. The new state's own event schedules the next one.
    auto play = [&](const char* state) {
        if (!a) return;
        if (auto* c = a->object().getComponent<BopsikAnimControler>()) c->cancelInvoke("goToIdle");
        a->play(state);
    };

    if (item->name().find("Popcorn") == std::string::npos) {
        engine::Console::log("not ok");
        play("bad_bopsik");
        // Stays 0 when the life display is missing, so the first stone then ends the game.
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("PopcornCatcher: the life display is missing, the game ends", &object());
        if (livesLeft > 0) {
            engine::Console::log("bad hit");
            sounds.play(badFXClip);
        } else {
            engine::Console::log("end game bad");
            die(0);
        }
        return;
    }

    engine::Console::log("ok");
    sounds.play(goodFXClip);
    play("eating_bopsik");
    // counter is both the number caught and the index of the next empty bowl: the first popcorn
    // fills bowl 0 and then makes it 1. The check keeps the index inside the 24 bowls.
    if (counter < kCorns) {
        if (Object* slot = allSmallCorns[static_cast<std::size_t>(counter)].get()) {
            slot->setActive(true);
            if (auto* looks = slot->getComponent<ObjectSequence>()) looks->setCurrentChildIndex(look);
            // Two yoyo loops grow the popcorn to 1.3 and bring it back, 0.3 s in all.
            engine::Tweens::scale(*slot, 1.3f, 0.15f).loops(2, engine::LoopType::Yoyo);
        }
    }
    ++counter;
    if (auto* shown = progress.get()) shown->set(counter);
    if (counter == kCorns) {
        engine::Console::log("END GAME GOOD");
        canClick = false;
        isDead = true;
        // Without a name this cancels all the game's timers, sendCorn among them. It has to come
        // before the "win" timer is set below, or it would cancel that as well.
        cancelInvoke();
        // With his box off, items still in the air fall past him.
        if (a)
            if (auto* box = a->object().getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
        if (Object* effect = endEffect.get())
            for (const engine::Vec3& at : effectPos) {
                Object* copy = Object::instantiate(*effect, at);
                copy->setActive(true);
                copy->transform().setLocalScale({0.2f, 0.2f, 1});
                engine::Tweens::scale(*copy, 1.2f, 0.6f).ease(engine::Ease::OutBack);
            }
        sounds.play(goodEndFXClip);
        invoke("win", kWinDelay, [this] { die(1); });
    }
}

}  // namespace KavoUtils::Games::PopcornCatcher
