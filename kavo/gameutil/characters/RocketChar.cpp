/*
 * Moves a character sideways in physics steps while a key or an on-screen arrow is held, adds jump
 * forces on request and passes trigger and collision contacts on to subscribers. start() connects
 * the two arrow objects to the mouse handlers, which only set the goLeft and goRight flags.
 * fixedUpdate() then reads those flags together with the keyboard and calls the move methods.
 * Moves and jumps share the body handle that awake() fills in when none was assigned.
 */
#include "kavo/gameutil/characters/RocketChar.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::Characters {

using engine::Input;
using engine::Key;
using Events::MouseEventType;

void RocketChar::awake() {
    if (!body)
        if (auto* b = object().getComponent<engine::Rigidbody2D>()) body = b->handle<engine::Rigidbody2D>();
}

void RocketChar::start() {
    awake();
    // The arrow handlers hold a handle instead of this and test it on each event, so they do
    // nothing once it no longer resolves.
    auto self = handle<RocketChar>();
    auto wire = [&](const engine::Handle<engine::Object>& arrow, bool left) {
        engine::Object* o = arrow.get();
        if (!o) return;
        o->setActive(true);
        o->getOrAddComponent<Events::MouseEventSystem>().MouseEvent.add(
            [self, left](engine::Object* t, MouseEventType e) {
                if (RocketChar* rocket = self.get())
                    left ? rocket->leftMouseEvent(t, e) : rocket->rightMouseEvent(t, e);
            });
    };
    wire(leftArrow, true);
    wire(rightArrow, false);
}

void RocketChar::leftMouseEvent(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::DOWN) {
        // Pressing one arrow cancels the other, so the two flags are not left set together.
        goRight = false;
        goLeft = true;
    } else if (type == MouseEventType::UP) {
        goLeft = false;
    }
}

void RocketChar::rightMouseEvent(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::DOWN) {
        goLeft = false;
        goRight = true;
    } else if (type == MouseEventType::UP) {
        goRight = false;
    }
}

void RocketChar::fixedUpdate() {
    if (Input::getKey(Key::LeftArrow) || Input::getKey(Key::A) || goLeft) moveLeft();
    if (Input::getKey(Key::RightArrow) || Input::getKey(Key::D) || goRight) moveRight();
}

void RocketChar::moveTo(float x) {
    if (engine::Rigidbody2D* b = body.get())
        b->movePosition({x, b->position().y});
    else
        transform().setX(x);
}

void RocketChar::moveLeft() {
    if (!canMove) return;
    const float x = transform().position().x - horizontalSpeed * engine::Time::fixedDeltaTime;
    // A step that would cross the limit is dropped, not shortened: with minX 0, x 0.005 and a step
    // of 0.01 the character stays at 0.005.
    if (x >= minX) moveTo(x);
}

void RocketChar::moveRight() {
    if (!canMove) return;
    const float x = transform().position().x + horizontalSpeed * engine::Time::fixedDeltaTime;
    if (x <= maxX) moveTo(x);
}

float RocketChar::addJump() {
    engine::Rigidbody2D* b = body.get();
    if (!b) return 0;
    if (b->velocity().y < 0) b->setVelocity({0, 0});
    // Stopping a speed v within one step takes v / step * mass. With speed 2, mass 1 and a step of
    // 0.02 that is 100, so 400 of the default 500 is added.
    const float force = jumpMaxForce - (b->velocity().y / engine::Time::fixedDeltaTime * b->mass());
    if (force <= 0) return 0;
    b->addForce({0, force});
    return force;
}

void RocketChar::onTriggerEnter2D(const engine::Collision2D& contact) {
    if (engine::Object* other = contact.otherObject.get())
        for (const std::string& name : exceptioNames)
            if (other->name().find(name) != std::string::npos) return;
    if (RocketCharTriggered.hasSubscribers())
        RocketCharTriggered.invoke(&object(), contact.otherCollider.get());
}

void RocketChar::onCollisionEnter2D(const engine::Collision2D& contact) {
    if (RocketCharHit.hasSubscribers()) RocketCharHit.invoke(&object(), contact.otherCollider.get(), contact);
}

}  // namespace KavoUtils::Characters
