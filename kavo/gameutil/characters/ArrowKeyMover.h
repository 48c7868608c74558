#pragma once
// Moves an object in up to four directions with the arrow keys, W A S D or on-screen arrows,
// inside a rectangle.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Collider2D;
class Object;
}  // namespace engine

namespace KavoUtils::Characters {

/// Every frame: left, right, up, down, in this order, each when its key (arrow or letter) is
/// held or its on-screen arrow is held down. A step covers speed x frame time and is taken only
/// when it stays inside `minX` ... `maxX`, `minY` ... `maxY`; otherwise the object stays put on
/// that axis for the frame. Releasing the mouse button anywhere lets go of the on-screen arrows.
class ArrowKeyMover : public engine::Component {
public:
    bool canMove = true;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool canMoveRight = false;
    bool canMoveLeft = false;
    /// World units per second.
    float horizontalSpeed = 0;
    float verticalSpeed = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    /// On-screen arrows, each optional; activated and wired when the mover starts.
    engine::Handle<engine::Collider2D> upArrow, downArrow, leftArrow, rightArrow;

    bool GoLeft() const { return goLeft; }
    bool GoRight() const { return goRight; }
    bool GoUp() const { return goUp; }
    bool GoDown() const { return goDown; }

    /// One frame's step each.
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();

    /// Arrow handlers: DOWN holds the direction, UP lets go of it.
    void UpArrowEvent(engine::Object* target, Events::MouseEventType type);
    void DownArrowEvent(engine::Object* target, Events::MouseEventType type);
    void LeftArrowEvent(engine::Object* target, Events::MouseEventType type);
    void RightArrowEvent(engine::Object* target, Events::MouseEventType type);

protected:
    void start() override;
    void update() override;

private:
    void wire(const engine::Handle<engine::Collider2D>& arrow,
              void (ArrowKeyMover::*handler)(engine::Object*, Events::MouseEventType));
    bool goLeft = false, goRight = false, goUp = false, goDown = false;
};

}  // namespace KavoUtils::Characters
