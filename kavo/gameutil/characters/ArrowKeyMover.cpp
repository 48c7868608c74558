/*
 * Combines keyboard state with four flags set by on-screen arrows and turns them into per-frame
 * steps. `start` subscribes a handler to each arrow that is present, the handlers set or clear the
 * flags through `hold`, and `update` reads keys and flags together. The move methods check
 * permission and limits themselves, so they keep the same rules when called from elsewhere.
 */
#include "kavo/gameutil/characters/ArrowKeyMover.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::Characters {

using engine::Input;
using engine::Key;
using Events::MouseEventType;

namespace {
// Event types other than DOWN and UP leave the flag as it was, so a held arrow stays held.
void hold(bool& flag, MouseEventType type) {
    if (type == MouseEventType::DOWN) flag = true;
    if (type == MouseEventType::UP) flag = false;
}
}  // namespace

void ArrowKeyMover::wire(const engine::Handle<engine::Collider2D>& arrow,
                         void (ArrowKeyMover::*handler)(engine::Object*, MouseEventType)) {
    engine::Collider2D* collider = arrow.get();
    if (!collider) return;
    engine::Object& o = collider->object();
    o.setActive(true);
    // The arrow's event may outlive this mover, so the subscription keeps a handle and does
    // nothing once the mover is gone.
    auto self = handle<ArrowKeyMover>();
    o.getOrAddComponent<Events::MouseEventSystem>().MouseEvent.add(
        [self, handler](engine::Object* t, MouseEventType e) {
            if (ArrowKeyMover* mover = self.get()) (mover->*handler)(t, e);
        });
}

void ArrowKeyMover::start() {
    wire(upArrow, &ArrowKeyMover::UpArrowEvent);
    wire(downArrow, &ArrowKeyMover::DownArrowEvent);
    wire(leftArrow, &ArrowKeyMover::LeftArrowEvent);
    wire(rightArrow, &ArrowKeyMover::RightArrowEvent);
}

void ArrowKeyMover::UpArrowEvent(engine::Object*, MouseEventType type) {
    hold(goUp, type);
}
void ArrowKeyMover::DownArrowEvent(engine::Object*, MouseEventType type) {
    hold(goDown, type);
}
void ArrowKeyMover::LeftArrowEvent(engine::Object*, MouseEventType type) {
    hold(goLeft, type);
}
void ArrowKeyMover::RightArrowEvent(engine::Object*, MouseEventType type) {
    hold(goRight, type);
}

void ArrowKeyMover::update() {
    // Opposite directions are not exclusive: with both held and allowed, away from the limits, the
    // two steps cancel out.
    if (Input::getKey(Key::LeftArrow) || Input::getKey(Key::A) || goLeft) moveLeft();
    if (Input::getKey(Key::RightArrow) || Input::getKey(Key::D) || goRight) moveRight();
    if (Input::getKey(Key::UpArrow) || Input::getKey(Key::W) || goUp) moveUp();
    if (Input::getKey(Key::DownArrow) || Input::getKey(Key::S) || goDown) moveDown();
    // This runs after the moves, so the frame of the release still takes its step. It also clears
    // an arrow whose button is released somewhere else.
    if (Input::getMouseButtonUp(0) || Input::getMouseButtonUp(1)) goLeft = goRight = goUp = goDown = false;
}

void ArrowKeyMover::moveLeft() {
    if (!canMove || !canMoveLeft) return;
    // The step is refused, not shortened: at x = -4.96 with `minX` -5, a step of 0.06 would reach
    // -5.02, so the object stays at -4.96.
    const float x = transform().position().x - horizontalSpeed * engine::Time::deltaTime();
    if (x >= minX) transform().setX(x);
}

void ArrowKeyMover::moveRight() {
    if (!canMove || !canMoveRight) return;
    // Only the limit ahead is tested, so an object that starts left of `minX` can still walk back
    // in.
    const float x = transform().position().x + horizontalSpeed * engine::Time::deltaTime();
    if (x <= maxX) transform().setX(x);
}

void ArrowKeyMover::moveUp() {
    if (!canMove || !canMoveUp) return;
    const float y = transform().position().y + verticalSpeed * engine::Time::deltaTime();
    if (y <= maxY) transform().setY(y);
}

void ArrowKeyMover::moveDown() {
    if (!canMove || !canMoveDown) return;
    const float y = transform().position().y - verticalSpeed * engine::Time::deltaTime();
    if (y >= minY) transform().setY(y);
}

}  // namespace KavoUtils::Characters
