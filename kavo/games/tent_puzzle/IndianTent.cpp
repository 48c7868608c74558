/*
 * Runs the tent puzzle as a pick-and-check cycle. start chooses a tent and doGame wires its slots
 * and pieces; after that the two selectors only record handles, and update notices a complete,
 * unchecked pair and calls checkThePieces. canClickOnSmall and canClickOnBig decide whose turn it
 * is, and done keeps a pair from being checked twice. After a wrong slot the piece stays picked
 * and the slot joins clickedAlready; after a right one both picks are emptied and the next piece
 * can be chosen.
 */
#include "kavo/games/tent_puzzle/IndianTent.h"

#include <charconv>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TentPuzzle {

using engine::Color;
using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;
using KavoUtils::GameUtil::Randomizer;

namespace {

constexpr float kPickedAlpha = 0.3f;
constexpr float kEndSeconds = 1.5f;

// Colours the object's own renderers and its children's. Alpha 0 hides a slot while leaving the
// object active.
void tint(Object* o, Color c) {
    if (!o) return;
    for (auto* r : o->getComponentsInChildren<engine::RenderComponent>()) r->color = c;
}

// A slot's piece number; -1 when its name is not a number.
int slotNumber(const Object& slot) {
    const std::string& name = slot.name();
    int n = -1;
    // The whole name has to be used up: "3" gives 3, while "3a" stops early and gives -1.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    return error == std::errc() && end == name.data() + name.size() ? n : -1;
}

int pieceFrame(const Object& piece) {
    const auto* looks = piece.getComponent<KavoUtils::Visual::ObjectSequence>();
    // -2 rather than -1, so a piece without looks cannot match a slot whose name is not a number.
    return looks ? static_cast<int>(looks->CurrentChildIndex()) : -2;
}

}  // namespace

int IndianTent::piecesToWin() const {
    return kTentPieces[static_cast<std::size_t>(lvlNr)];
}

// ---- set-up

void IndianTent::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    clickFXClip = sounds.effect(clickFX, "clickFX");

    const bool hard = KavoUtils::Interface::DificultyLevel::SelectedDifficulty == 1;
    Randomizer tentRand = hard ? Randomizer(2, 3, false) : Randomizer(0, 1, false);
    lvlNr = tentRand.getRandom();
    // Needs lvlNr first, since the range follows the tent: 0 to 5 for six pieces, 0 to 7 for
    // eight.
    smallPieceFrRand = Randomizer(0, piecesToWin() - 1, false);
    if (auto* shown = progress.get()) {
        // The scene creates this display with a goal of 6, which an eight-piece tent has to raise.
        shown->goal = piecesToWin();
        shown->set(counter);
    }
    doGame();
}

void IndianTent::doGame() {
    for (int t = 0; t < kTents; ++t)
        if (Object* tent = lvls[static_cast<std::size_t>(t)].get()) tent->setActive(t == lvlNr);

    const Parts& slots = *allBigParts[static_cast<std::size_t>(lvlNr)];
    const Parts& pieces = *allSmallParts[static_cast<std::size_t>(lvlNr)];
    // The loop below indexes both lists up to piecesToWin, so a short list would be read past its
    // end. On a mismatch nothing is subscribed.
    if (static_cast<int>(slots.size()) != piecesToWin() || static_cast<int>(pieces.size()) != piecesToWin()) {
        engine::Console::error("IndianTent: tent " + std::to_string(lvlNr) + " is missing slots or pieces",
                               &object());
        return;
    }
    for (int i = 0; i < piecesToWin(); ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (Object* slot = slots[s].get()) {
            subscribe(slot->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { bigSelector(target, type); });
            tint(slot, Color{1, 1, 1, 0});
        }
        if (Object* piece = pieces[s].get()) {
            subscribe(piece->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { smallSelector(target, type); });
            // The dealt frame decides where a piece belongs, not its object name: "piece2" showing
            // frame 5 fits slot "5".
            if (auto* looks = piece->getComponent<KavoUtils::Visual::ObjectSequence>())
                looks->setCurrentChildIndex(smallPieceFrRand.getRandom());
        }
    }
}

// ---- picking

void IndianTent::wiggle(Object& o) {
    // A tween already running is left alone, so quick presses do not pile up swings.
    if (!Tweens::isTweening(o)) Tweens::punchRotation(o, 7.f, 0.3f);
}

void IndianTent::smallSelector(Object* piece, MouseEventType type) {
    if (type != MouseEventType::CLICK || !piece || gameIsDead) return;
    if (!canClickOnSmall) {
        wiggle(*piece);
        return;
    }
    currentSmall = piece->handle();
    engine::Console::log(piece->name());
    sounds.play(clickFXClip);
    // The faded piece marks the pick, which holds until it is placed: canClickOnSmall stays false
    // through wrong tries.
    tint(piece, Color{1, 1, 1, kPickedAlpha});
    canClickOnSmall = false;
    canClickOnBig = true;
}

void IndianTent::bigSelector(Object* slot, MouseEventType type) {
    if (type != MouseEventType::CLICK || !slot || gameIsDead) return;
    if (!canClickOnBig) {
        // No piece picked yet (or one being checked): the slot shakes, and waits for one.
        wiggle(*slot);
        return;
    }
    // Trying a known wrong slot again costs no life; the picked piece wiggles instead.
    for (const auto& tried : clickedAlready)
        if (tried.get() == slot) {
            if (Object* piece = currentSmall.get()) wiggle(*piece);
            return;
        }
    currentBig = slot->handle();
    engine::Console::log(slot->name());
    // Arms the check, which update makes on its next run.
    done = false;
}

void IndianTent::update() {
    if (!done && currentBig && currentSmall) {
        engine::Console::log("check");
        // Both gates shut before the check, because checkThePieces reopens the one that fits the
        // outcome.
        canClickOnBig = false;
        canClickOnSmall = false;
        done = true;
        checkThePieces();
    }
}

void IndianTent::checkThePieces() {
    Object* slot = currentBig.get();
    Object* piece = currentSmall.get();
    if (!slot || !piece) return;

    if (slotNumber(*slot) != pieceFrame(*piece)) {
        engine::Console::log("not ok");
        clickedAlready.push_back(currentBig);
        currentBig = {};
        // Only the slots reopen, so the next press tries the same piece elsewhere. Losing the last
        // life shuts them again below.
        canClickOnBig = true;
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("IndianTent: the life display is missing, the game ends", &object());
        if (livesLeft > 0) {
            engine::Console::log("bad hit");
            sounds.play(badFXClip);
            wiggle(*piece);
        } else {
            engine::Console::log("end game bad");
            canClickOnBig = false;
            die(0);
        }
        return;
    }

    engine::Console::log("ok");
    sounds.play(goodFXClip);
    // A slot that was wrong for this piece may be right for the next.
    clickedAlready.clear();
    tint(slot, Color{1, 1, 1, 1});
    piece->setActive(false);
    spawn(clickEffect, slot, 0.9f);
    currentBig = {};
    currentSmall = {};
    canClickOnSmall = true;
    canClickOnBig = false;
    ++counter;
    if (auto* shown = progress.get()) shown->set(counter);
    if (counter == piecesToWin()) endGame();
}

// Runs after checkThePieces has reopened the pieces, so it has to shut both gates again. The
// celebration lasts 2.5 s and the game ends after 1.5 s, while it is still showing.
void IndianTent::endGame() {
    engine::Console::log("END GAME GOOD");
    canClickOnSmall = false;
    canClickOnBig = false;
    done = true;
    spawn(finalEffect, effPos.get(), kEndSeconds + 1.f);
    invoke("die", kEndSeconds, [this] { die(1); });
}

// Copies a template at the given object's position. The fade starts 0.4 s before the end, so with
// 0.9 s it runs from 0.5 to 0.9 and finishes as the callback destroys the copy. seconds must be at
// least 0.4 to keep that delay from going negative.
void IndianTent::spawn(const engine::Handle<Object>& templ, Object* at, float seconds) {
    Object* original = templ.get();
    if (!original || !at) return;
    Object* effect = Object::instantiate(*original, at->transform().position());
    effect->setActive(true);
    effect->transform().setLocalScale({0.4f, 0.4f, 1});
    Tweens::scale(*effect, 1.f, 0.35f).ease(engine::Ease::OutBack);
    // The copy fades, then goes: nothing else owns it.
    for (auto* renderer : effect->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, 0.4f).delay(seconds - 0.4f);
    Tweens::moveBy(*effect, {0, 0.3f, 0}, seconds).onComplete([copy = effect->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

}  // namespace KavoUtils::Games::TentPuzzle
