/*
 * Keeps a collider's settings and its link to the simulation, the slot that lists its fixtures. A
 * change of geometry only sets the slot's dirty flag; PhysicsWorld rebuilds the fixtures at its
 * next flush, which overlapPoint and bounds ask for themselves. Friction and bounciness go
 * straight to the fixtures that exist. The collider registers with the world in awake and leaves
 * it in the destructor.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::Collider2D() : slot_(std::make_unique<detail::ShapeSlot>()) {}

// The copy gets a fresh slot: fixtures and registration stay with the original, and the copy
// registers when it wakes.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      slot_(std::make_unique<detail::ShapeSlot>()),
      offset_(other.offset_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      isTrigger_(other.isTrigger_) {}

Collider2D::~Collider2D() {
    if (!slot_->registered) return;
    PhysicsWorld& world = PhysicsWorld::get();
    // destroyShapes can queue exit events that carry this address, so forget has to follow it;
    // remove keeps later flushes from visiting a dead collider.
    world.destroyShapes(*this);
    world.forget(this);
    world.remove(this);
}

void Collider2D::awake() {
    PhysicsWorld::get().add(this);
    slot_->registered = true;
    slot_->dirty = true;
}

void Collider2D::onEnable() {
    markDirty();
}

void Collider2D::onDisable() {
    // The collider stays in the world's list, so enabling it again needs no more than the dirty
    // flag.
    if (slot_->registered) PhysicsWorld::get().destroyShapes(*this);
}

void Collider2D::onDestroy() {
    if (slot_->registered) PhysicsWorld::get().destroyShapes(*this);
}

void Collider2D::markDirty() {
    slot_->dirty = true;
}

void Collider2D::setTrigger(bool trigger) {
    // A rebuild ends the current contacts, so an unchanged value must not cause one.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    markDirty();
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    markDirty();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : slot_->fixtures) f->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : slot_->fixtures) f->SetRestitution(bounciness);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return object().getComponentInParent<Rigidbody2D>();
}

bool Collider2D::isTouching(const Collider2D& other) const {
    for (b2Fixture* f : slot_->fixtures) {
        // The contact list belongs to the whole body, so each entry is matched to this fixture
        // before its other side is compared.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            // Box2D keeps a contact as soon as the bounding boxes overlap; this asks whether the
            // shapes really meet.
            if (!c->IsTouching()) continue;
            b2Fixture* theirs = nullptr;
            if (c->GetFixtureA() == f)
                theirs = c->GetFixtureB();
            else if (c->GetFixtureB() == f)
                theirs = c->GetFixtureA();
            if (theirs && reinterpret_cast<const Collider2D*>(theirs->GetUserData().pointer) == &other)
                return true;
        }
    }
    // Overlaps found without a dynamic body have no Box2D contact; the world's own list of sensor
    // pairs answers for them.
    return PhysicsWorld::get().sensorPairTouching(*this, other);
}

bool Collider2D::overlapPoint(Vec2 p) const {
    PhysicsWorld::get().flush();
    for (b2Fixture* f : slot_->fixtures)
        if (f->TestPoint(toB2(p))) return true;
    return false;
}

Rect Collider2D::bounds() const {
    PhysicsWorld::get().flush();
    bool any = false;
    b2AABB box;
    for (b2Fixture* f : slot_->fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB a;
            shape->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            // Polygons carry a thin skin for the solver; the bounds are the outline itself.
            if (shape->GetType() == b2Shape::e_polygon) {
                const b2Vec2 skin(shape->m_radius, shape->m_radius);
                a.lowerBound += skin;
                a.upperBound -= skin;
            }
            // The first box starts the union, as box holds no usable value until then.
            if (any) {
                box.Combine(a);
            } else {
                box = a;
                any = true;
            }
        }
    }
    // Without fixtures, for instance while disabled, the result is a zero-size rectangle at the
    // object's position, offset not included.
    if (!any) {
        const Vec2 p = transform().position().xy();
        return {p.x, p.y, 0, 0};
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

}  // namespace engine
