/*
 * Runs a game of catching falling feathers in the colours and numbers that the boards ask for.
 * start() draws those, then doGame() shows them and starts the repeating sendFeather(). The child
 * index of a feather's ObjectSequence is its colour: sendFeather() sets it and hitSomething()
 * compares it with the boards. update() walks Bopsik and calls endGame() once the three boards are
 * done. isDead marks a decided game, won or lost, and die() follows kEndDelay later.
 */
#include "kavo/games/falling_feathers/FeatherFall.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/common/ArrayUtils.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/falling_feathers/BopsikHitBoxAndAnimControler.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/LinearFlight.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::FallingFeathers {

using engine::Object;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kFeatherEvery = 2.f;
// A feather falls 11.6 units in 4 s, or 2.9 a second. With a new one every 2 s, about two are in
// the air at once.
constexpr float kFallSeconds = 4.f;
constexpr float kTopY = 5.8f;
constexpr float kBottomY = -5.8f;
constexpr float kSwayDegrees = 10.f;
constexpr float kSwaySeconds = 2.f;
// Seven loops of 2 s make 14 s, longer than the 4 s fall, so a feather sways all the way down.
constexpr int kSwayLoops = 7;
/// Bopsik's walk: 0.07 units a frame at 60 frames a second.
constexpr float kWalkPerSecond = 0.07f * 60.f;
constexpr float kEndDelay = 1.f;

void showFrame(Object* o, int frame) {
    if (!o) return;
    if (auto* seq = o->getComponent<ObjectSequence>()) seq->setCurrentChildIndex(frame);
}

}  // namespace

// The result refers to the field itself, so ++count(g) writes to it. A g other than 0 or 1 gives
// the third board.
std::int32_t& FeatherFall::count(int g) {
    return g == 0 ? countGr0 : g == 1 ? countGr1 : countGr2;
}

bool& FeatherFall::done(int g) {
    return g == 0 ? done0 : g == 1 ? done1 : done2;
}

// An arrow not named "left_arrow" counts as the right one. The result is null when no live handle
// fits.
Object* FeatherFall::arrowButton(bool left) const {
    for (const auto& a : arrows)
        if (Object* o = a.get(); o && (o->name() == "left_arrow") == left) return o;
    return nullptr;
}

bool FeatherFall::keyHeld(bool left) const {
    return KavoUtils::GameUtil::HeldArrowButton::keysHeld(
        arrowButton(left), left ? engine::Key::LeftArrow : engine::Key::RightArrow);
}

// ---- set-up

void FeatherFall::start() {
    hard_ = KavoUtils::Interface::DificultyLevel::SelectedDifficulty == 1;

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
    if (engine::Animator* a = animator.get()) a->play("idle_bopsik");

    // The number drawn is a picture index, and the board asks for one feather more than that, so
    // frame 0 asks for one. Hard play raises the upper bound from 4 to 8.
    KavoUtils::GameUtil::Randomizer numberRand(0, hard_ ? 8 : 4, false);
    for (int g = 0; g < kBoards; ++g) numberFrames[static_cast<std::size_t>(g)] = numberRand.getRandom();

    for (int g = 0; g < kBoards; ++g) {
        frames[static_cast<std::size_t>(g)] = askFrameRand.getRandom();
        featherTemplateFrames[static_cast<std::size_t>(g)] = frames[static_cast<std::size_t>(g)];
    }
    // The first three entries are the boards' own colours. The fourth is an extra draw that is not
    // tied to a board.
    featherTemplateFrames[3] = askFrameRand.getRandom();
    KavoUtils::Common::ArrayUtils::printList(featherTemplateFrames);
    engine::Console::log("boards take " + std::to_string(numberFrames[0] + 1) + " " +
                         std::to_string(numberFrames[1] + 1) + " " + std::to_string(numberFrames[2] + 1));

    doGame();
}

void FeatherFall::doGame() {
    if (auto* shown = progress.get()) {
        // Frames 2, 0 and 4, for example, ask for 3 + 1 + 5 = 9 feathers.
        int asked = 0;
        for (int frame : numberFrames) asked += frame + 1;
        shown->goal = asked;
        shown->set(countGr0 + countGr1 + countGr2);
    }
    for (int g = 0; g < kBoards; ++g) {
        const auto s = static_cast<std::size_t>(g);
        showFrame(numbers[s].get(), numberFrames[s]);
        showFrame(mainSmallFeathers[s].get(), frames[s]);
        for (const auto& slot : *allSmallFeathers[s]) {
            showFrame(slot.get(), frames[s]);
            // The slots get their colour now but stay hidden until hitSomething() shows one for
            // each feather taken.
            if (Object* o = slot.get()) o->setActive(false);
        }
    }
    invokeRepeating("sendFeather", 0, kFeatherEvery, [this] { sendFeather(); });
}

void FeatherFall::sendFeather() {
    Object* original = featherTemplate.get();
    if (!original) {
        engine::Console::error("FeatherFall: the feather template is missing", &object());
        // The timer is cancelled so that the error is not logged again every 2 s.
        cancelInvoke("sendFeather");
        return;
    }
    // The randomizer gives whole numbers, so x is drawn in hundredths of a unit: 250 becomes 2.5.
    const float x = static_cast<float>(posXrand.getRandom()) / 100.f;
    KavoUtils::GameUtil::Randomizer colourRand(0, 3, true);
    const int colour = featherTemplateFrames[static_cast<std::size_t>(colourRand.getRandom())];
    Object* feather =
        KavoUtils::GameUtil::sendAcross(*original, {x, kTopY, 0}, {x, kBottomY, 0}, kFallSeconds);
    showFrame(feather, colour);
    engine::Console::log("feather " + std::to_string(colour) + " from x " + std::to_string(x));
    engine::Tweens::punchRotation(*feather, kSwayDegrees, kSwaySeconds, 1, 0.3f)
        .ease(engine::Ease::Linear)
        .loops(kSwayLoops);
}

// ---- Bopsik's walk

void FeatherFall::moveLeftOrRight(Object* button, MouseEventType type) {
    if (!canClick || !button) return;
    bool& going = button->name() == "left_arrow" ? goingLeft : goingRight;
    // The flag lasts from press to release, so holding an arrow keeps him walking. Other event
    // types change nothing.
    if (type == MouseEventType::DOWN) going = true;
    if (type == MouseEventType::UP) going = false;
}

void FeatherFall::update() {
    if (isDead) return;
    // A finger let go away from the arrow lets go of it too.
    KavoUtils::GameUtil::HeldArrowButton::letGoWhenReleased(goingLeft, arrowButton(true));
    KavoUtils::GameUtil::HeldArrowButton::letGoWhenReleased(goingRight, arrowButton(false));
    if (Object* b = bopsik.get()) {
        engine::Vec3 p = b->transform().position();
        // The walk is 4.2 units a second at any frame rate; a frame of 1/60 s gives 0.07. The last
        // step is clamped to the edge. With both directions held, left wins while he has room
        // there.
        const float step = kWalkPerSecond * engine::Time::deltaTime();
        if ((keyHeld(true) || goingLeft) && p.x > kLeftmost) {
            p.x = std::max(kLeftmost, p.x - step);
            b->transform().setPosition(p);
        } else if ((keyHeld(false) || goingRight) && p.x < kRightmost) {
            p.x = std::min(kRightmost, p.x + step);
            b->transform().setPosition(p);
        }
    }
    if (done0 && done1 && done2) {
        // This is set first so that update() returns early from now on and endGame() is called
        // once.
        isDead = true;
        endGame();
    }
}

// ---- catches

void FeatherFall::hitSomething(Object* feather) {
    // Once the game is decided, feathers still falling pass through him.
    if (!feather || isDead) return;
    auto* look = feather->getComponent<ObjectSequence>();
    if (!look) return;  // not a feather
    const int colour = static_cast<int>(look->CurrentChildIndex());
    engine::Console::log(std::to_string(colour));

    auto* controller = bopsik ? bopsik->getComponent<BopsikHitBoxAndAnimControler>() : nullptr;
    auto play = [&](const char* state) {
        // A pose still waiting from the last catch would cut this animation short, so its timer is
        // cancelled first.
        if (controller) controller->cancelInvoke("pose");
        if (engine::Animator* a = animator.get()) a->play(state);
    };

    bool taken = false;
    for (int g = 0; g < kBoards && !taken; ++g) {
        const auto s = static_cast<std::size_t>(g);
        // A full board refuses more: with frame 2, counts 0, 1 and 2 pass and 3 does not. The
        // feather may then go to a later board of the same colour, and it is a bad one if none has
        // room.
        if (colour != frames[s] || count(g) >= numberFrames[s] + 1) continue;
        taken = true;
        // The count before its increment is the index of the next free slot, so the slot is shown
        // before ++count(g).
        if (Object* slot = (*allSmallFeathers[s])[static_cast<std::size_t>(count(g))].get()) {
            slot->setActive(true);
            engine::Tweens::scale(*slot, 1.25f, 0.15f).loops(2, engine::LoopType::Yoyo);
        }
        sounds.play(goodFXClip);
        play("down_bopsik");
        ++count(g);
        if (auto* shown = progress.get()) shown->set(countGr0 + countGr1 + countGr2);
        if (count(g) == numberFrames[s] + 1) {
            engine::Console::log("DONE gr " + std::to_string(g));
            done(g) = true;
        }
    }
    if (!taken) {
        engine::Console::log("BAD FEATHER");
        play("sad_bopsik");
        // The 0 stands if there is no life display, so the first bad feather then ends the game.
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("FeatherFall: the life display is missing, the game ends", &object());
        sounds.play(badFXClip);
        if (livesLeft > 0) {
            engine::Console::log("bad hit");
        } else {
            engine::Console::log("end game bad");
            // Walking and catching stop at once, while die(0) waits a second and leaves time for
            // the sad pose.
            isDead = true;
            canClick = false;
            invoke("badEnd", kEndDelay, [this] { badEnd(); });
        }
    }

    // The fade waits 0.2 s and lasts 0.5 s, which matches the 0.7 s of the scaling, so the copy
    // has faded out when it is destroyed. It is placed where the feather is, so the feather is
    // destroyed last.
    if (Object* effect = effectTemplate.get()) {
        Object* copy = Object::instantiate(*effect, feather->transform().position());
        copy->setActive(true);
        for (auto* renderer : copy->getComponentsInChildren<engine::RenderComponent>())
            engine::Tweens::fade(*renderer, 0, 0.5f).delay(0.2f);
        engine::Tweens::scale(*copy, 1.6f, 0.7f).onComplete([c = copy->handle()] {
            if (Object* o = c.get()) Object::destroy(o);
        });
    }
    Object::destroy(feather);
}

// ---- the end

void FeatherFall::endGame() {
    canClick = false;
    cancelInvoke("sendFeather");
    if (Object* b = bopsik.get())
        if (auto* box = b->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    engine::Console::log("END GAME GOOD");
    sounds.play(goodEndFXClip);
    if (engine::Animator* a = animator.get()) a->play("up_bopsik");
    invoke("theEnd", kEndDelay, [this] { theEnd(); });
}

void FeatherFall::theEnd() {
    die(1);
}

void FeatherFall::badEnd() {
    die(0);
}

}  // namespace KavoUtils::Games::FallingFeathers
