#pragma once
// A character that moves left and right with keys or on-screen arrows, jumps on request and
// reports what it hits.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Collider2D;
class Object;
class Rigidbody2D;
}  // namespace engine

namespace KavoUtils::Characters {

class RocketChar : public engine::Component, public engine::ContactListener {
public:
    /// Triggers whose object name contains one of these are ignored (the on-screen arrows).
    std::vector<std::string> exceptioNames{"Arrow"};
    bool canMove = true;
    float minX = 0, maxX = 0;
    /// On-screen arrows (each needs a 2D collider); activated and wired when the rocket starts.
    engine::Handle<engine::Object> leftArrow, rightArrow;
    /// World units per second.
    float horizontalSpeed = 0.5f;
    /// Force of a jump from rest, mass units x units/s^2 for one physics step.
    float jumpMaxForce = 500;
    engine::Handle<engine::Rigidbody2D> body;

    /// The character, the other collider and the contact (for the call only).
    engine::Event<engine::Object*, engine::Collider2D*, const engine::Collision2D&> RocketCharHit;
    /// The character and the other collider.
    engine::Event<engine::Object*, engine::Collider2D*> RocketCharTriggered;

    /// Stops a fall, then pushes up by `jumpMaxForce` less what the body's upward speed already
    /// gives; never downwards. Returns the force added (0 for none).
    float addJump();
    /// One physics step's move each, only inside `minX` ... `maxX` and while `canMove`.
    void moveLeft();
    void moveRight();
    void leftMouseEvent(engine::Object* target, Events::MouseEventType type);
    void rightMouseEvent(engine::Object* target, Events::MouseEventType type);

    bool GoLeft() const { return goLeft; }
    bool GoRight() const { return goRight; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(const engine::Collision2D& contact) override;
    void onCollisionEnter2D(const engine::Collision2D& contact) override;

private:
    void moveTo(float x);
    bool goLeft = false, goRight = false;
};

}  // namespace KavoUtils::Characters
