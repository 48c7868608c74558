/*
 * Runs the towed swimming game from the first scroll to the win or loss. start sets off one tween
 * that moves the scenery for the whole course and a repeating timer that sends obstacles, while
 * update moves the marker and the line, steers Bopsik and sorts the obstacles in depth. Contacts
 * come in through hitSomething, which takes a heart, and the end of the scenery's tween calls
 * endGame. Losing and finishing both set decided_, and whichever comes first shuts out the other,
 * along with further hits and steering.
 */
#include "kavo/games/towed_swimming/bananaSwimm.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/LinearFlight.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TowedSwimming {

using engine::Object;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kObstacleEvery = 2.f;
// sendObstacle stops at 46 - 2 / 2 = 45 s: the tick at 44 s still sends, the one at 46 s ends the
// timer. The half interval keeps small timing errors from adding or losing an obstacle.
constexpr float kLastObstacleBefore = 46.f;
// An obstacle goes from x 11.2 to -10.8 in 6 s, about 3.7 units a second, a little faster than the
// river at 171.35 / 50, about 3.4.
constexpr float kObstacleStartX = 11.2f, kObstacleDrift = 22.f, kObstacleSeconds = 6.f;
constexpr float kRockDegrees = 5.f, kRockSeconds = 2.f;
// Seven rocks of 2 s make 14 s, longer than the 6 s crossing, so the rocking does not stop on the
// way.
constexpr int kRockLoops = 7;
/// Bopsik's steering: 0.05 units a frame at 60 frames a second.
constexpr float kSteerPerSecond = 0.05f * 60.f;
constexpr float kSplashRight = 1.3f;
// The win waits a little longer than the tow takes, so he has reached the end of his 18 units
// before the game closes.
constexpr float kTowOff = 18.f, kTowOffSeconds = 3.f, kWinDelay = 3.2f;
/// The marker reaches the top of its track when the scenery has moved this far.
constexpr float kProgressLength = 172.f;
// The same 0.8 as the sad_bopsik state has in the scene; a shorter time here would let steering
// cut the sad look off.
constexpr float kSadSeconds = 0.8f;
constexpr float kWobbleDegrees = 4.f, kWobbleSeconds = 0.35f;

// The look an obstacle shows, or the obstacle itself when it has no looks.
engine::RenderComponent* shownRenderer(Object& obstacle) {
    Object* look = &obstacle;
    if (auto* seq = obstacle.getComponent<ObjectSequence>()) {
        // A negative index becomes a huge number in this cast, so the one bound check below
        // rejects it too and the obstacle itself is used.
        const auto i = static_cast<std::size_t>(seq->CurrentChildIndex());
        if (i < seq->children.size() && seq->children[i]) look = seq->children[i].get();
    }
    return look->getComponent<engine::RenderComponent>();
}

}  // namespace

// ---- set-up

void bananaSwimm::start() {
    sounds.start(bg);
    goodEndFXClip = sounds.effect(goodEndFX, "goodEndFX");
    badFXClip = sounds.effect(badFX, "badFX");

    // The marker's starting height is its whole distance from the top of the track; update scales
    // it down from here.
    if (Object* b = bar.get()) progressBarInitialY = b->transform().localPosition().y;
    for (const auto& a : arrows) {
        Object* arrow = a.get();
        if (!arrow) continue;
        arrow->setActive(true);
        arrow->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent.add(
            [this](Object* target, MouseEventType type) { upOrDown(target, type); }, this);
    }
    if (engine::Animator* a = animator.get()) a->play("idle_bopsik");

    // This tween is also the clock of the course: its completion calls endGame, so killing it in
    // hitSomething stops the scroll and the win together.
    if (Object* scenery = movingBg.get())
        engine::Tweens::moveX(*scenery, kSceneryEnd, kCourseSeconds)
            .ease(engine::Ease::Linear)
            .onComplete([this] { endGame(); });
    else
        engine::Console::error("bananaSwimm: the scenery is missing", &object());
    // sendObstacle measures from this time, so it is set before the timer whose first tick has no
    // delay.
    startedAt_ = engine::Time::time();
    invokeRepeating("sendObstacle", 0, kObstacleEvery, [this] { sendObstacle(); });
}

void bananaSwimm::sendObstacle() {
    // The last one leaves before the course ends, so it is off the screen by then.
    if (engine::Time::time() - startedAt_ > kLastObstacleBefore - kObstacleEvery / 2) {
        cancelInvoke("sendObstacle");
        return;
    }
    Object* original = obstacles.get();
    if (!original) {
        engine::Console::error("bananaSwimm: the obstacle template is missing", &object());
        cancelInvoke("sendObstacle");
        return;
    }
    // Drawn in hundredths: -468 gives y -4.68 and 384 gives 3.84, both within Bopsik's reach of
    // -4.83 to 3.9.
    const float y = static_cast<float>(obstPosYRand.getRandom()) / 100.f;
    const int look = obstFrRand.getRandom();
    Object* obstacle = KavoUtils::GameUtil::sendAcross(
        *original, {kObstacleStartX, y, 0}, {kObstacleStartX - kObstacleDrift, y, 0}, kObstacleSeconds);
    if (auto* seq = obstacle->getComponent<ObjectSequence>()) seq->setCurrentChildIndex(look);
    engine::Tweens::punchRotation(*obstacle, kRockDegrees, kRockSeconds, 1, 1)
        .ease(engine::Ease::Linear)
        .loops(kRockLoops);
    // A handle is empty once its obstacle is gone; dropping those here keeps the list from growing
    // over the course.
    std::erase_if(obstOnScene, [](const engine::Handle<Object>& o) { return !o; });
    obstOnScene.push_back(obstacle->handle());
    engine::Console::log("obstacle " + std::to_string(look) + " at y " + std::to_string(y));
}

// ---- steering

void bananaSwimm::upOrDown(Object* target, MouseEventType type) {
    // Once the game is decided a release is ignored as well, which is why hitSomething and endGame
    // clear both flags themselves.
    if (!canClick || !target) return;
    bool& flag = target->name() == "up" ? up : down;
    if (type == MouseEventType::DOWN) {
        flag = true;
        wobble();
    }
    if (type == MouseEventType::UP) flag = false;
}

void bananaSwimm::wobble() {
    // Every press rocks the float a little, so a press at the bank is answered too.
    Object* b = bopsik.get();
    // A rock is not started on top of a running tween, so quick presses cannot add up and leave
    // him tilted.
    if (b && !engine::Tweens::isTweening(*b))
        engine::Tweens::punchRotation(*b, kWobbleDegrees, kWobbleSeconds, 2, 1).ease(engine::Ease::Linear);
}

// Finds the arrow for this direction by its name and asks the keys listed on its HeldArrowButton;
// that answer is final, even when it is no. The plain up or down arrow key is asked only when
// there is no such button.
bool bananaSwimm::keyHeld(bool upward) const {
    for (const auto& a : arrows) {
        Object* o = a.get();
        if (!o || (o->name() == "up") != upward) continue;
        if (auto* button = o->getComponent<KavoUtils::GameUtil::HeldArrowButton>()) {
            for (engine::Key k : button->keys)
                if (engine::Input::getKey(k)) return true;
            return false;
        }
    }
    return engine::Input::getKey(upward ? engine::Key::UpArrow : engine::Key::DownArrow);
}

void bananaSwimm::update() {
    Object* b = bopsik.get();
    if (Object* marker = bar.get(); marker && movingBg) {
        engine::Vec3 m = marker->transform().localPosition();
        // At x 0 the marker keeps its starting height of -7, at -86 it is at -3.5, and at the end
        // of the course it is about 0.03 below the top.
        m.y = progressBarInitialY * (1 + movingBg->transform().position().x / kProgressLength);
        marker->transform().setLocalPosition(m);
    }
    engine::LineRenderer* line = linePoint.get();
    Object* lineStart = startLine.get();
    if (line && lineStart && b) {
        const engine::Vec3 hands = b->transform().position() + engine::Vec3{0.48f, 0.3f, 0};
        line->setPositions({hands.xy(), lineStart->transform().position().xy()});
    }
    // The marker and line above are updated even after the end, so the line stays with him while
    // he is towed off. Steering and sorting stop here.
    if (isEnd || decided_ || !b) return;

    // A finger let go away from its arrow lets go of it too.
    for (const auto& a : arrows) {
        Object* o = a.get();
        auto* button = o ? o->getComponent<KavoUtils::GameUtil::HeldArrowButton>() : nullptr;
        if (!button || button->isPressed()) continue;
        (o->name() == "up" ? up : down) = false;
    }
    for (engine::Key k : {engine::Key::UpArrow, engine::Key::W, engine::Key::DownArrow, engine::Key::S})
        if (engine::Input::getKeyDown(k)) wobble();
    engine::Vec3 p = b->transform().position();
    // 0.05 at 60 frames a second and 0.1 at 30, so he covers 3 units a second either way.
    const float step = kSteerPerSecond * engine::Time::deltaTime();
    int heading = 0;
    // Up is asked first and wins over down while he is below the top bank. The clamp takes care of
    // the last step: 3.88 + 0.05 becomes 3.9.
    if ((keyHeld(true) || up) && p.y < kTop) {
        p.y = std::min(kTop, p.y + step);
        heading = 1;
    } else if ((keyHeld(false) || down) && p.y > kBottom) {
        p.y = std::max(kBottom, p.y - step);
        heading = -1;
    }
    if (heading != 0) b->transform().setPosition(p);
    // A pose is played only when the heading changes, so it is not restarted every frame. While he
    // looks sad heading_ is left alone, and the difference is picked up afterwards.
    if (heading != heading_ && engine::Time::time() >= sadUntil_) {
        heading_ = heading;
        if (engine::Animator* a = animator.get())
            a->play(heading > 0 ? "up_bopsik" : heading < 0 ? "down_bopsik" : "idle_bopsik");
    }

    // Without a line start his own height stands in, so only the comparison with Bopsik counts.
    const float lineY = lineStart ? lineStart->transform().position().y : p.y;
    std::erase_if(obstOnScene, [](const engine::Handle<Object>& o) { return !o; });
    for (const auto& o : obstOnScene)
        if (Object* obstacle = o.get()) sortAgainst(*obstacle, p.y, lineY);
}

// An obstacle lower than Bopsik or the far end of the line goes in front; it goes behind only when
// it is higher than both. With Bopsik at -1 and the line at 0.6, an obstacle at 0 is in front and
// one at 2 is behind. One exactly level with the higher of the two keeps its order. All obstacles
// share the one line, so the last one sorted in a frame settles the line's order.
void bananaSwimm::sortAgainst(Object& obstacle, float bopsikY, float lineY) {
    // Lower on the river is nearer: drawn in front of Bopsik and his line.
    engine::RenderComponent* look = shownRenderer(obstacle);
    engine::LineRenderer* line = linePoint.get();
    const float y = obstacle.transform().position().y;
    if (y < bopsikY || y < lineY) {
        if (look) look->sortingOrder = kFrontOrder;
        if (line) line->sortingOrder = kBehindOrder;
    } else if (y > bopsikY && y > lineY) {
        if (look) look->sortingOrder = kBehindOrder;
        if (line) line->sortingOrder = kFrontOrder;
    }
}

// ---- hits

void bananaSwimm::hitSomething(Object* other) {
    // The match has to be at position 0, so a copy with something added after the name still
    // counts.
    if (!other || other->name().rfind("obstacol", 0) != 0) return;
    // Once the course is over or the game lost, nothing more is counted.
    if (isEnd || decided_) return;
    Object* b = bopsik.get();
    if (!b) return;
    if (Object* effect = splash.get()) {
        const engine::Vec3 p = b->transform().position();
        Object* copy = Object::instantiate(*effect, {p.x + kSplashRight, p.y, 0});
        // The copy comes from an inactive template, so it has to be switched on.
        copy->setActive(true);
        copy->transform().setLocalScale({0.4f, 0.4f, 1});
        for (auto* renderer : copy->getComponentsInChildren<engine::RenderComponent>())
            engine::Tweens::fade(*renderer, 0, 0.4f).delay(0.3f);
        // Growing takes 0.7 s, as long as the fade with its delay (0.3 + 0.4), so the splash has
        // faded out when it is destroyed. The handle covers a copy that is already gone by then.
        engine::Tweens::scale(*copy, 1.f, 0.7f).ease(engine::Ease::OutBack).onComplete([c = copy->handle()] {
            if (Object* o = c.get()) Object::destroy(o);
        });
    }
    if (engine::Animator* a = animator.get()) a->play("sad_bopsik");
    // Until then update plays no other pose, though he can still be steered.
    sadUntil_ = engine::Time::time() + kSadSeconds;
    heading_ = 2;  // the next frame picks his pose again once the sad look is over

    // Starts at 0, so a missing life display counts as the last heart lost.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("bananaSwimm: the life display is missing, the game ends", &object());
    sounds.play(badFXClip);
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        return;
    }
    engine::Console::log("end game bad");
    // endGame returns at once when this is set, so a lost game cannot turn into a win.
    decided_ = true;
    canClick = false;
    up = down = false;
    cancelInvoke();
    if (Object* scenery = movingBg.get()) engine::Tweens::kill(*scenery);
    die(0);
}

// ---- the end of the course

void bananaSwimm::endGame() {
    if (decided_) return;
    decided_ = true;
    canClick = false;
    isEnd = true;
    up = down = false;
    if (Object* b = bopsik.get()) {
        if (auto* box = b->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
        engine::Tweens::moveBy(*b, {kTowOff, 0, 0}, kTowOffSeconds).ease(engine::Ease::Linear);
    }
    if (engine::Animator* a = animator.get()) a->play("idle_bopsik");
    sounds.play(goodEndFXClip);
    for (const auto& o : obstOnScene)
        if (Object* obstacle = o.get()) Object::destroy(obstacle);
    obstOnScene.clear();
    // Without a name this cancels every pending call, so it must come before the win is scheduled.
    cancelInvoke();
    invoke("win", kWinDelay, [this] {
        engine::Console::log("END GAME GOOD");
        die(1);
    });
}

}  // namespace KavoUtils::Games::TowedSwimming
