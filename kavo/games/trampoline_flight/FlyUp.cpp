/*
 * Runs the trampoline flight. start leads through doGame to a short dip and then a launch by
 * force, after which physics carries Bopsik while update steers him sideways, limits his speed and
 * makes the camera, arrows and marker follow his height. CloudHit reports the triggers he enters
 * to hitCloud, where a helpful cloud or the trampoline pushes him up again and the storm brings
 * him down by parachute to a win. Falling below the trampoline loses. Both endings set isDead,
 * which cuts off steering and further hits.
 */
#include "kavo/games/trampoline_flight/FlyUp.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TrampolineFlight {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kCameraAbove = 4.11f;
constexpr float kDip = 0.088f, kDipSeconds = 0.15f;
constexpr engine::Vec2 kLaunchForce{0, 700}, kBoostForce{0, 2000};
constexpr float kTiltSeconds = 0.1f;
constexpr float kClimb = 160.f;
// The end comes 4.5 s after the storm, half a second after the 4 s descent is over.
constexpr float kParachuteDrop = 13.f, kParachuteSeconds = 4.f, kEndDelay = 4.5f;
// Child indices in Bopsik's ObjectSequence, passed to showLook.
constexpr int kFloating = 0, kFlying = 1;

void showLook(Object* o, int look) {
    if (!o) return;
    if (auto* looks = o->getComponent<KavoUtils::Visual::ObjectSequence>()) looks->setCurrentChildIndex(look);
}

engine::BoxCollider2D* trampolineCollider(engine::Animator* trampoline) {
    return trampoline ? trampoline->object().getComponent<engine::BoxCollider2D>() : nullptr;
}

}  // namespace

void FlyUp::start() {
    sounds.start(bg);
    forceFXClip = sounds.effect(forceFX, "forceFX");
    stormFXClip = sounds.effect(stormFX, "stormFX");
    if (Object* marker = bar.get()) progressBarInitialY = marker->transform().localPosition().y;
    for (auto& arrow : arrows) {
        if (Object* a = arrow.get()) {
            a->setActive(true);
            subscribe(a->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { moveLeftOrRight(target, type); });
        }
    }
    // Off until update finds him between kLowY and kHighY. Otherwise a contact at the start could
    // reach hitCloud as a bounce and add kBoostForce to the launch.
    if (auto* box = trampolineCollider(trambulina.get())) box->setEnabled(false);
    doGame();
}

void FlyUp::doGame() {
    Object* b = bopsik.get();
    if (!b) {
        engine::Console::error("FlyUp: Bopsik is missing", &object());
        return;
    }
    // The launch hangs on the end of this dip, so without the tween he would not leave the
    // trampoline. The handle keeps the callback from touching a game that is gone by then.
    Tweens::moveBy(*b, {0, -kDip, 0}, kDipSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([self = handle<FlyUp>()] {
            if (FlyUp* game = self.get()) game->addForceToFly();
        });
    if (engine::Animator* t = trambulina.get()) t->play("trambulina_down");
}

void FlyUp::addForceToFly() {
    Object* b = bopsik.get();
    if (!b || isDead) return;
    showLook(b, kFlying);
    if (auto* body = b->getComponent<engine::Rigidbody2D>()) {
        // Made dynamic before the push, because a kinematic body does not respond to forces.
        body->setBodyType(engine::RigidbodyType2D::Dynamic);
        body->addForce(kLaunchForce);
    }
    launched_ = true;
}

// Any button not named "left" counts as right. With canClick off a release is ignored too, so
// hitCloud clears the flags itself.
void FlyUp::moveLeftOrRight(Object* button, MouseEventType type) {
    if (!canClick || !button) return;
    const bool left = button->name() == "left";
    if (type == MouseEventType::DOWN) (left ? goingLeft : goingRight) = true;
    if (type == MouseEventType::UP) (left ? goingLeft : goingRight) = false;
}

void FlyUp::aimTilt(float degrees) {
    // update asks for a tilt every frame, and only a new one may start a tween. Comparing floats
    // exactly works here because the callers pass fixed values, never computed ones.
    if (degrees == aimedTilt_) return;
    aimedTilt_ = degrees;
    if (Object* b = bopsik.get()) Tweens::rotate(*b, degrees, kTiltSeconds).ease(engine::Ease::Linear);
}

void FlyUp::update() {
    Object* b = bopsik.get();
    if (!b) return;
    const float y = b->transform().position().y;
    if (isDead) {
        // Under the parachute the view goes down with him.
        if (parachute && parachute->activeInHierarchy())
            if (Object* c = cam.get()) {
                const auto at = c->transform().position();
                c->transform().setPosition({at.x, y + kCameraAbove, at.z});
            }
        return;
    }
    auto* body = b->getComponent<engine::Rigidbody2D>();

    // Outside these heights the camera, arrows and marker stay where they were last put. The
    // trampoline's collider, once switched on here, stays on.
    if (y > kLowY && y < kHighY) {
        if (auto* box = trampolineCollider(trambulina.get())) box->setEnabled(true);
        if (Object* c = cam.get()) {
            const auto at = c->transform().position();
            c->transform().setPosition({at.x, y + kCameraAbove, -10});
        }
        for (auto& arrow : arrows)
            if (Object* a = arrow.get()) {
                // The arrows have to be carried along with his height to stay within reach; their
                // x and z are kept.
                const auto at = a->transform().position();
                a->transform().setPosition({at.x, y, at.z});
            }
        if (Object* marker = bar.get()) {
            auto local = marker->transform().localPosition();
            // Works out as the starting height times 1 - (y + 4.11) / 160: unchanged when the
            // camera is at 0, half when it is at 80, and 0, the top, at 160.
            local.y =
                progressBarInitialY + ((y + kCameraAbove) * 100.f / -kClimb / 100.f) * progressBarInitialY;
            marker->transform().setLocalPosition(local);
        }
        if (body && !body->isKinematic()) {
            // Both parts are scaled by the same factor, so the direction is kept: at twice
            // kMaxSpeed each is halved.
            const engine::Vec2 v = body->velocity();
            const float speed = std::sqrt(v.x * v.x + v.y * v.y);
            if (speed > kMaxSpeed) body->setVelocity({v.x * kMaxSpeed / speed, v.y * kMaxSpeed / speed});
        }
    }

    // Steering, 0.1 units a frame at 60 frames a second.
    const float step = kSteerPerFrame * 60.f * engine::Time::deltaTime();
    const float x = b->transform().position().x;
    // A finger let go anywhere lets go of its arrow, even after the arrow moved away under it.
    for (std::size_t i = 0; i < arrows.size(); ++i)
        if (Object* a = arrows[i].get())
            if (auto* held = a->getComponent<KavoUtils::GameUtil::HeldArrowButton>();
                held && !held->isPressed())
                (a->name() == "left" ? goingLeft : goingRight) = false;
    const bool left = engine::Input::getKey(engine::Key::LeftArrow) || goingLeft;
    const bool right = engine::Input::getKey(engine::Key::RightArrow) || goingRight;
    // With a body the step goes through movePosition and is left to the physics; the transform is
    // written directly only when there is no body.
    const auto slide = [&](float dx) {
        const auto at = b->transform().position();
        if (body)
            body->movePosition({at.x + dx, at.y});
        else
            b->transform().setPosition({at.x + dx, at.y, at.z});
    };
    // Left is asked first, so it wins when both are held and he is not yet at the left limit. With
    // no step to take he is turned upright again.
    if (left && x > kMinX) {
        slide(-step);
        aimTilt(kTilt);
    } else if (right && x < kMaxX) {
        slide(step);
        aimTilt(-kTilt);
    } else {
        aimTilt(0);
    }

    // Lower than the trampoline means he has missed it. isDead is set before endGameBad, so a
    // further frame cannot lose the game a second time.
    if (engine::Animator* t = trambulina.get(); t && y < t->object().transform().position().y) {
        canClick = false;
        isDead = true;
        endGameBad();
    }
}

void FlyUp::hitCloud(Object* other) {
    engine::Console::log("hit");
    Object* b = bopsik.get();
    if (!other || !b || isDead) return;
    const std::string& name = other->name();
    // The text may stand anywhere in the name. Any other name falls through to the storm below, so
    // a new kind of trigger has to be added here or held back in CloudHit.
    if (name.find("nor") != std::string::npos || name.find("trambulina") != std::string::npos) {
        if (auto* body = b->getComponent<engine::Rigidbody2D>()) body->addForce(kBoostForce);
        sounds.play(forceFXClip);
        if (name.find("trambulina") != std::string::npos)
            if (engine::Animator* t = trambulina.get()) t->play("trambulina_down");
        return;
    }
    // The storm cloud: the flight is over, and so is the steering.
    canClick = false;
    // The arrows are about to vanish and canClick is off, so no release would clear these.
    goingLeft = goingRight = false;
    for (auto& arrow : arrows)
        if (Object* a = arrow.get()) a->setActive(false);
    // Ends a tilt that is still running before the new tweens start; otherwise it would work
    // against the turn back to upright.
    Tweens::kill(*b);
    Tweens::rotate(*b, 0, kTiltSeconds).ease(engine::Ease::Linear);
    if (const Object* templ = rain.get()) {
        const auto at = other->transform().position();
        Object* drops = Object::instantiate(*templ, {at.x, at.y, 0});
        drops->setActive(true);
    }
    // With his shape off, he meets no more clouds on the way down.
    if (auto* shape = b->getComponent<engine::PolygonCollider2D>()) shape->setEnabled(false);
    if (Object* p = parachute.get()) p->setActive(true);
    showLook(b, kFloating);
    // He floats down under the parachute alone: gravity no longer pulls at him.
    if (auto* body = b->getComponent<engine::Rigidbody2D>()) {
        // A kinematic body still moves with the velocity it has, so without this he would drift on
        // top of the descent tween.
        body->setVelocity({0, 0});
        body->setBodyType(engine::RigidbodyType2D::Kinematic);
    }
    Tweens::moveBy(*b, {0, -kParachuteDrop, 0}, kParachuteSeconds).ease(engine::Ease::Linear);
    Tweens::punchRotation(*b, 5.f, kParachuteSeconds, 1, 0.1f);
    isDead = true;
    sounds.play(stormFXClip);
    invoke("endGameGood", kEndDelay, [this] { endGameGood(); });
}

// Once Bopsik is destroyed, update stops at its first check. die takes 0 for a lost flight and 1
// for the won one in endGameGood.
void FlyUp::endGameBad() {
    if (Object* b = bopsik.get()) Object::destroy(b);
    engine::Console::log("endGameBad");
    die(0);
}

void FlyUp::endGameGood() {
    if (Object* b = bopsik.get()) Object::destroy(b);
    engine::Console::log("endGameGood");
    die(1);
}

}  // namespace KavoUtils::Games::TrampolineFlight
