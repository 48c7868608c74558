/*
 * Runs a drive in which the road moves and the taxi changes lanes. start() deals the obstacles
 * their looks and sets the road scrolling; update() moves the progress marker and turns keys or
 * arrow flags into lane changes. canClick shuts out input while the taxi tilts through a change. A
 * bump in hitSomething() or the end of the road in endGameGood() finishes the drive, and ended_
 * lets whichever comes first decide.
 */
#include "kavo/games/taxi_driving/CarGame.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TaxiDriving {

using engine::Object;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kRoadSeconds = 30.f;
constexpr float kCarDrive = 60.f, kCarSeconds = 35.f;
constexpr float kLaneSeconds = 0.4f;
constexpr float kTilt = 15.f, kTiltSeconds = 0.2f, kTiltBackSeconds = 0.1f;
constexpr float kBangAbove = 3.6f;
constexpr float kDriveOff = 12.f, kDriveOffSeconds = 2.f, kWinDelay = 2.5f;
constexpr float kCrashFallback = 0.6f;

}  // namespace

void CarGame::start() {
    sounds.start(bg);
    goodEndFXClip = sounds.effect(goodEndFX, "goodEndFX");
    badFXClip = sounds.effect(badFX, "badFX");
    wheelFXClip = sounds.effect(wheelFX, "wheelFX");
    if (Object* b = bar.get()) progressBarInitialY = b->transform().localPosition().y;
    for (const auto& a : arrows) {
        Object* arrow = a.get();
        if (!arrow) continue;
        arrow->setActive(true);
        subscribe(arrow->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { moveLeftOrRight(target, type); });
    }
    std::string looks;
    for (const auto& o : obstacles) {
        Object* obstacle = o.get();
        if (!obstacle) continue;
        KavoUtils::GameUtil::Randomizer lookRand(3, 7, true);
        const int look = lookRand.getRandom();
        looks += std::to_string(look);
        auto* seq = obstacle->getComponent<KavoUtils::Visual::ObjectSequence>();
        // A look with no picture is passed over, so the obstacle keeps the one it has.
        if (!seq || static_cast<std::size_t>(look) >= seq->children.size()) continue;
        seq->setCurrentChildIndex(look);
        const Object* shown = seq->children[static_cast<std::size_t>(look)].get();
        // Cars are known by the name of their picture. Their tween outlasts the road's 30 s, so
        // they are still driving when the road ends.
        if (shown && shown->name().find("car") != std::string::npos)
            engine::Tweens::moveBy(*obstacle, {0, -kCarDrive, 0}, kCarSeconds).ease(engine::Ease::Linear);
    }
    engine::Console::log("obstacle looks " + looks);
    // Both this tween's completion and the height check in update() can report the end of the
    // road; ended_ makes a second report do nothing.
    if (Object* road = toMove.get())
        engine::Tweens::moveY(*road, kRoadEnd, kRoadSeconds).ease(engine::Ease::Linear).onComplete([this] {
            endGameGood();
        });
}

void CarGame::moveLeftOrRight(Object* target, MouseEventType type) {
    // Releases are ignored too while canClick is false, which is why update() clears the flag
    // itself.
    if (!canClick || !target) return;
    bool& going = target->name() == "left" ? goingLeft : goingRight;
    if (type == MouseEventType::DOWN) going = true;
    if (type == MouseEventType::UP) going = false;
}

// lane indexes taxiPosX and must be 0 to 3; update() checks posNr before calling.
void CarGame::changeLane(int lane, float tiltDegrees) {
    Object* t = taxi.get();
    if (!t) return;
    sounds.play(wheelFXClip);
    canClick = false;
    // Set at once, so a further change counts from the target lane: input reopens after 0.2 + 0.1
    // s of tilting, while the slide takes 0.4 s.
    posNr = lane;
    engine::Tweens::moveX(*t, taxiPosX[static_cast<std::size_t>(lane)], kLaneSeconds);
    engine::Tweens::rotate(*t, tiltDegrees, kTiltSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([self = handle<CarGame>(), taxiObject = t->handle()] {
            Object* o = taxiObject.get();
            if (!o) return;
            engine::Tweens::rotate(*o, 0, kTiltBackSeconds).ease(engine::Ease::Linear).onComplete([self] {
                // The drive may have ended during the tilt, and input must then stay shut.
                if (CarGame* g = self.get(); g && !g->isDead && !g->ended_) g->canClick = true;
            });
        });
}

void CarGame::update() {
    if (isDead) return;
    Object* road = toMove.get();
    if (Object* b = bar.get(); b && road) {
        engine::Vec3 m = b->transform().localPosition();
        // With a start of -6.6 and the road at -73.5, half of 147, the marker stands at -3.3.
        m.y = progressBarInitialY * (1 + road->transform().position().y / 147.f);
        b->transform().setLocalPosition(m);
    }
    if (canClick) {
        if ((engine::Input::getKeyDown(engine::Key::LeftArrow) || goingLeft) && posNr > 0) {
            changeLane(posNr - 1, kTilt);
            // One press moves one lane: left set, the flag would start another change as soon as
            // input reopened.
            goingLeft = false;
        } else if ((engine::Input::getKeyDown(engine::Key::RightArrow) || goingRight) && posNr < 3) {
            changeLane(posNr + 1, -kTilt);
            goingRight = false;
        }
    }
    if (road && road->transform().position().y < kRoadEnd) {
        canClick = false;
        isDead = true;
        endGameGood();
    }
}

void CarGame::hitSomething(Object* other) {
    if (!other || other->name() == "left" || other->name() == "right") return;
    // One bump ends the drive; anything met after it, or after the finish, changes nothing.
    if (ended_) return;
    ended_ = true;
    isDead = true;
    canClick = false;
    if (Object* t = taxi.get(); t && bangEffect) {
        const engine::Vec3 p = t->transform().position();
        Object* bang = Object::instantiate(*bangEffect, {p.x, p.y + kBangAbove, 0});
        bang->setActive(true);
        bang->transform().setLocalScale({0.3f, 0.3f, 1});
        engine::Tweens::scale(*bang, 1.f, 0.25f).ease(engine::Ease::OutBack);
    }
    if (auto* box = other->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    other->setActive(false);
    engine::Console::log("end game bad");
    sounds.play(badFXClip);
    // Lets the crash sound play out before die(0); a missing or zero-length clip gives 0.6 s
    // instead.
    const float wait = badFX && badFX->length() > 0 ? badFX->length() : kCrashFallback;
    invoke("crash", wait, [this] { die(0); });
}

void CarGame::endGameGood() {
    // A road tween that completes after a bump would otherwise turn the loss into a win.
    if (ended_) return;
    ended_ = true;
    isDead = true;
    // With the obstacles gone and its own box off, the taxi can drive away without bumping into
    // them.
    for (const auto& o : obstacles)
        if (Object* obstacle = o.get()) Object::destroy(obstacle);
    canClick = false;
    if (Object* t = taxi.get()) {
        if (auto* box = t->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
        engine::Tweens::moveBy(*t, {0, kDriveOff, 0}, kDriveOffSeconds).ease(engine::Ease::Linear);
    }
    sounds.play(goodEndFXClip);
    invoke("win", kWinDelay, [this] {
        engine::Console::log("END GAME GOOD");
        die(1);
    });
}

}  // namespace KavoUtils::Games::TaxiDriving
