/*
 * Runs the ride as a cycle of waiting and rolling, switched by dead. start collects rails and
 * balloons and subscribes to the events; doneCountDown then clears dead and makes the cart's body
 * Dynamic. While dead is false, update handles jumps, the camera and both ends of the ride, and
 * lateUpdate holds speed and tilt. gameReloader sets dead again, returns the cart to its start and
 * launches a new countdown, which leads back to doneCountDown. The inherited gameIsDead blocks the
 * ride, the reload and a late countdown.
 */
#include "kavo/games/rail_cart/BopsikCart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/events/ColliderEventSystem.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/visual/TweenCallbackHelper.h"

namespace KavoUtils::Games::RailCart {

using engine::Object;
using KavoUtils::Events::ColliderEventSystem;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::TweenCallbackHelper;

namespace {

// fmod leaves a value between -360 and 360 with the sign of the input; one turn added or taken off
// folds it into -180 to 180. So 350 becomes -10 and 730 becomes 10.
float signedAngle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a < -180.f) a += 360.f;
    return a;
}

}  // namespace

engine::Rigidbody2D* BopsikCart::body() const {
    Object* c = cart.get();
    return c ? c->getComponent<engine::Rigidbody2D>() : nullptr;
}

engine::Animator* BopsikCart::bopsikAnimator() const {
    Object* b = bopsikRef.get();
    return b ? b->getComponent<engine::Animator>() : nullptr;
}

void BopsikCart::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    jumpFXClip = sounds.effect(jumpFX, "jumpFX");

    Object* c = cart.get();
    if (!c) {
        engine::Console::error("BopsikCart: the cart is missing", &object());
        return;
    }
    // Recorded first, because the camera offset below and the reload both work from this point. In
    // the rail scene the cart starts at x -4 and the camera at 1, so cameraOffset is 5.
    cartInitPos = c->transform().position();
    if (Object* reload = reloadGame.get())
        subscribe(reload->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* button, MouseEventType type) { gameReloader(button, type); });
    if (Object* b = bopsikRef.get())
        if (auto* helper = b->getComponent<TweenCallbackHelper>())
            subscribe(helper->TweenEventString, [this](const std::string& state) { animEvent(state); });
    if (Object* holder = railHolder.get())
        for (auto* rail : holder->getComponentsInChildren<engine::Collider2D>())
            rails.push_back(rail->handle<engine::Collider2D>());
    if (Object* cam = camera.get()) cameraOffset = cam->transform().position().x - cartInitPos.x;
    if (TweenCallbackHelper* countdown = countdownEvent.get()) {
        // The scene's first countdown doubles as the template for the countdowns after a reload.
        countdownTemplate_ = countdown->object().handle();
        subscribe(countdown->TweenEventString, [this](const std::string& text) { doneCountDown(text); });
    }

    if (Object* holder = baloonHolder.get())
        for (auto* trigger : holder->getComponentsInChildren<ColliderEventSystem>())
            baloons.push_back(trigger->handle<ColliderEventSystem>());
    if (Object* b = bar.get()) progressBarInitialY = b->transform().localPosition().y;
    // One balloon's share of the way from the marker's start up to 0. With a start of -6.4 and ten
    // balloons it is 0.64; without balloons it is 0, which avoids a division by zero.
    progressBarIncreaseValue =
        baloons.empty() ? 0 : -progressBarInitialY / static_cast<float>(baloons.size());
    engine::Console::log("Total number of baloons:" + std::to_string(baloons.size()));
    for (auto& h : baloons)
        if (ColliderEventSystem* trigger = h.get())
            subscribe(trigger->TriggerEntered,
                      [this](ColliderEventSystem& t, engine::Collider2D* other) { baloonHit(t, other); });
    dead = true;
}

// The text is ignored, so any event from the countdown starts the ride. The first call also
// unlocks the reload button, which has no effect before it.
void BopsikCart::doneCountDown(const std::string&) {
    if (gameIsDead) return;
    canClickOnReload = true;
    dead = false;
    if (engine::Rigidbody2D* b = body()) {
        b->setBodyType(engine::RigidbodyType2D::Dynamic);
        b->setVelocity({speed, 0});
    }
}

// Tries the wheels against the rail pieces and stops at the first contact, so one wheel on a rail
// is enough for a jump. Handles whose collider is gone are passed over.
bool BopsikCart::grounded() const {
    for (const auto& wheel : wheels) {
        const engine::Collider2D* w = wheel.get();
        if (!w) continue;
        for (const auto& rail : rails)
            if (const engine::Collider2D* r = rail.get(); r && w->isTouching(*r)) return true;
    }
    return false;
}

void BopsikCart::addJumpForce() {
    if (!grounded()) return;
    if (engine::Rigidbody2D* b = body()) b->addForce({0, jumpForce});
    if (engine::Animator* a = bopsikAnimator()) a->play("jumping_up");
}

// Chains the parts of a jump: jumping_up ends with upDone, which starts jumping_down; its
// downDone, like any other text, leads to idle.
void BopsikCart::animEvent(const std::string& state) {
    engine::Animator* a = bopsikAnimator();
    if (!a) return;
    a->play(state == "upDone" ? "jumping_down" : "idle");
}

void BopsikCart::followCamera() {
    Object* cam = camera.get();
    Object* c = cart.get();
    if (!cam || !c) return;
    // y and z are kept, so the view stays level while the cart jumps or falls.
    const auto at = cam->transform().position();
    cam->transform().setPosition({c->transform().position().x + cameraOffset, at.y, at.z});
}

void BopsikCart::update() {
    if (dead || gameIsDead) return;
    using engine::Input;
    if (Input::getMouseButtonDown(0) || Input::getMouseButtonDown(1) || Input::getMouseButtonDown(2) ||
        Input::getKeyDown(engine::Key::Space)) {
        addJumpForce();
        // Played for each press during the ride, also in the air, where addJumpForce returns
        // without a jump.
        sounds.play(jumpFXClip);
    }
    followCamera();
    engine::Rigidbody2D* b = body();
    if (!b) return;
    const engine::Vec2 at = b->position();
    // dead is set before die, so later frames return early and the result is reported once.
    // Testing the fall first means that a cart below kFallY loses even if it is already past
    // kEndX.
    if (at.y < kFallY) {
        dead = true;
        b->setBodyType(engine::RigidbodyType2D::Kinematic);
        b->setVelocity({0, 0});
        engine::Console::log("Dead bad!");
        die(0);
    } else if (at.x >= kEndX) {
        dead = true;
        b->setBodyType(engine::RigidbodyType2D::Kinematic);
        b->setVelocity({0, 0});
        engine::Console::log("Dead good!");
        die(1);
    }
}

void BopsikCart::lateUpdate() {
    if (dead || gameIsDead) return;
    engine::Rigidbody2D* b = body();
    if (!b) return;
    // The forward speed is written anew each frame, since contacts can change it. The vertical
    // part is kept, or gravity and the jump force would be wiped out.
    b->setVelocity({speed, b->velocity().y});
    const float tilt = signedAngle(b->rotation());
    // A tilt of 60 is turned back to 45, and -60 to -45. Without signedAngle a body turned to 370
    // degrees would be clamped although it leans by only 10.
    if (tilt > kMaxTilt || tilt < -kMaxTilt) b->moveRotation(std::clamp(tilt, -kMaxTilt, kMaxTilt));
}

void BopsikCart::baloonHit(ColliderEventSystem& trigger, engine::Collider2D*) {
    // The cart has three colliders, the tub and two wheels, so a second one could enter the same
    // balloon. Dropping the listener first makes a balloon count once.
    trigger.TriggerEntered.removeKey(this);
    trigger.setEnabled(false);
    Object& baloon = trigger.object();
    if (const Object* effect = baloonPopEffectTemplate.get()) {
        Object* copy = Object::instantiate(*effect, baloon.transform().position());
        copy->setActive(true);
    }
    sounds.play(goodFXClip);
    Object::destroy(&baloon);
    if (Object* b = bar.get()) {
        auto local = b->transform().localPosition();
        // The cap keeps rounding in the added shares from lifting the marker above 0, the full
        // position.
        local.y = std::min(0.f, local.y + progressBarIncreaseValue);
        b->transform().setLocalPosition(local);
    }
}

void BopsikCart::gameReloader(Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClickOnReload || gameIsDead) return;
    engine::Console::log("reload");
    // update and lateUpdate do nothing from here until doneCountDown, so neither writes a velocity
    // to the cart while it waits at the start.
    dead = true;
    if (engine::Rigidbody2D* b = body()) {
        b->setBodyType(engine::RigidbodyType2D::Kinematic);
        b->setVelocity({0, 0});
        b->setAngularVelocity(0);
        b->movePosition({cartInitPos.x, cartInitPos.y});
        b->moveRotation(0);
    }
    if (Object* c = cart.get()) {
        // The transform is set as well as the body, because followCamera below reads the transform
        // and has to find the start position there.
        c->transform().setPosition(cartInitPos);
        c->transform().setRotation(0);
    }
    if (Object* b = bar.get()) {
        auto local = b->transform().localPosition();
        local.y = progressBarInitialY;
        b->transform().setLocalPosition(local);
    }
    followCamera();
    if (engine::Animator* a = bopsikAnimator()) a->play("idle");
    // A reload can come while the countdown of an earlier reload still runs. That one has to go,
    // or its end would start the ride before the new countdown is over.
    if (TweenCallbackHelper* previous = countD.get()) Object::destroy(&previous->object());
    countD = {};
    if (const Object* templ = countdownTemplate_.get()) {
        Object* copy = Object::instantiate(*templ, templ->transform().position(), templ->parent());
        copy->transform().setLocalScale({1, 1, 1});
        copy->setActive(true);
        if (auto* helper = copy->getComponent<TweenCallbackHelper>()) {
            // The subscription made in start belongs to the first countdown's helper; the copy has
            // a helper of its own, and its end must reach doneCountDown too.
            subscribe(helper->TweenEventString, [this](const std::string& text) { doneCountDown(text); });
            countD = helper->handle<TweenCallbackHelper>();
        }
    }
}

}  // namespace KavoUtils::Games::RailCart
