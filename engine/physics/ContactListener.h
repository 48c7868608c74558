#pragma once
// Trigger and collision notifications: a component that also derives from ContactListener hears
// the contacts of its object's colliders.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Object;
class Rigidbody2D;

/// One contact as seen from one side. Transient: valid during the call that receives it; keep
/// the handles, never the record.
struct Collision2D {
    /// This side's collider (the one on the receiving object or under its body).
    Handle<Collider2D> collider;
    Handle<Collider2D> otherCollider;
    Handle<Object> otherObject;
    /// The other collider's body; empty for a collider without one.
    Handle<Rigidbody2D> otherRigidbody;
    /// World points of contact (0 to 2; none for triggers and for exits).
    std::vector<Vec2> points;
    /// Unit normal pointing from the other collider towards this one; zero for triggers and exits.
    Vec2 normal;
    /// Velocity of the other body relative to this one at the time of the contact, units/s.
    Vec2 relativeVelocity;
};

/// Derive a component from both Component and ContactListener to receive its object's contacts.
/// Called after the physics step, never inside it, so handlers may move, create and destroy
/// objects. Enter and exit come once per pair of colliders; stay comes once per step while they
/// touch. A contact whose other side was destroyed is not delivered.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void onTriggerEnter2D(const Collision2D&) {}
    virtual void onTriggerStay2D(const Collision2D&) {}
    virtual void onTriggerExit2D(const Collision2D&) {}
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
};

}  // namespace engine
