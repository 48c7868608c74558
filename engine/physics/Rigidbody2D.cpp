/*
 * Ties a component to a Box2D body. Settings live in the component's fields, so they can be set
 * before the body exists; awake creates the body and applyAll copies them over. From then on the
 * setters write both the field and the body, while velocity and pose are read back from the body.
 * The slot also records the pose last given to the body. Angles are degrees on the component and
 * radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

b2BodyType bodyTypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Multiply on the way into Box2D, divide on the way out: 90 degrees becomes about 1.571 radians.
constexpr float kDegToRad = kPi / 180.f;

}  // namespace

Rigidbody2D::Rigidbody2D() : slot_(std::make_unique<detail::BodySlot>()) {}

// A copy starts with an empty slot, because a body points back to a single component; its own body
// comes from its own awake. Velocities are copied from the fields, not read from the other's body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      slot_(std::make_unique<detail::BodySlot>()),
      type_(other.type_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      mass_(other.mass_),
      gravityScale_(other.gravityScale_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_),
      simulated_(other.simulated_) {}

Rigidbody2D::~Rigidbody2D() {
    // Does nothing when onDestroy has already released the body.
    release();
    PhysicsWorld::get().remove(this);
}

void Rigidbody2D::awake() {
    PhysicsWorld::get().add(this);
    createBody();
}

// Without a body there is nothing to switch here; applyAll sets the enabled state when one is
// created.
void Rigidbody2D::onEnable() {
    if (slot_->body) slot_->body->SetEnabled(simulated_);
}

void Rigidbody2D::onDisable() {
    if (slot_->body) slot_->body->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
    release();
}

void Rigidbody2D::createBody() {
    if (slot_->body) return;
    PhysicsWorld& world = PhysicsWorld::get();
    const Transform& t = transform();
    b2BodyDef def;
    def.type = bodyTypeOf(type_);
    def.position = toB2(t.position().xy());
    def.angle = t.rotation() * kDegToRad;
    // Lets code that holds only the b2Body find this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    slot_->body = world.world().CreateBody(&def);
    slot_->syncedPosition = t.position().xy();
    slot_->syncedRotation = t.rotation();
    // Must come after the slot is filled, as applyAll returns early without a body.
    applyAll();
    // Colliders below this object now move with this body instead of standing alone.
    world.markSubtreeDirty(object());
}

void Rigidbody2D::release() {
    if (!slot_->body) return;
    PhysicsWorld& world = PhysicsWorld::get();
    b2Body* body = slot_->body;
    // Cleared before DestroyBody, which ends touching contacts and may call a contact listener; by
    // then this component already reports having no body.
    slot_->body = nullptr;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (c && c->slot_->attached == this) {
            c->slot_->attached = nullptr;
            c->slot_->dirty = true;  // rebuilt as a static collider if it stays
        }
    }
    world.world().DestroyBody(body);
}

void Rigidbody2D::applyAll() {
    b2Body* b = slot_->body;
    if (!b) return;
    // The type goes first because Box2D ignores velocities set on a static body. applyMass goes
    // last because SetType and SetFixedRotation recompute the mass from the shapes.
    b->SetType(bodyTypeOf(type_));
    b->SetGravityScale(gravityScale_);
    b->SetLinearDamping(drag_);
    b->SetAngularDamping(angularDrag_);
    b->SetFixedRotation(freezeRotation_);
    b->SetLinearVelocity(toB2(velocity_));
    b->SetAngularVelocity(angularVelocity_ * kDegToRad);
    b->SetEnabled(simulated_ && isActiveAndEnabled());
    applyMass();
}

// The simulation derives mass from shape areas; a body here weighs `mass` whatever its size, so
// the derived mass and inertia are scaled to it.
void Rigidbody2D::applyMass() {
    b2Body* b = slot_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the shape-derived values instead of those an earlier call set.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0) {
        // Inertia scales by the same factor as mass: derived mass 4 and inertia 2 with mass_ 2
        // give inertia 1. Without a derived mass there is no factor, so inertia becomes 0.
        md.I *= mass_ / md.mass;
    } else {
        md.I = 0;
    }
    md.mass = mass_;
    b->SetMassData(&md);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    // Games set the type every frame; an unchanged type must not wake the body or redo its mass.
    if (type == type_) return;
    type_ = type;
    if (b2Body* b = slot_->body) {
        b->SetType(bodyTypeOf(type));
        // SetType has just replaced the mass with the shape-derived one, so mass_ is applied
        // again.
        applyMass();
        if (type != RigidbodyType2D::Static) b->SetAwake(true);
    }
}

// Passing false yields a dynamic body even if it was static before.
void Rigidbody2D::setKinematic(bool kinematic) {
    setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
    return slot_->body ? fromB2(slot_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = slot_->body) {
        b->SetLinearVelocity(toB2(v));
        // Box2D itself wakes a body only for a nonzero velocity; this wakes it for zero too.
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return slot_->body ? slot_->body->GetAngularVelocity() / kDegToRad : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = slot_->body) {
        b->SetAngularVelocity(degreesPerSecond * kDegToRad);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

void Rigidbody2D::setMass(float mass) {
    // Written as a negation so that NaN is rejected along with zero and negative values; the old
    // mass stays.
    if (!(mass > 0)) {
        Console::error("PHYSICS: Rigidbody2D mass must be greater than 0", &object());
        return;
    }
    mass_ = mass;
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = slot_->body) {
        b->SetGravityScale(scale);
        // A sleeping body is not integrated, so it would hang still under the new gravity. Gravity
        // acts on dynamic bodies only.
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = drag;
    if (slot_->body) slot_->body->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (slot_->body) slot_->body->SetAngularDamping(drag);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (slot_->body) {
        slot_->body->SetFixedRotation(freeze);
        // Changing the flag makes Box2D recompute the mass from the shapes, so mass_ has to be put
        // back.
        applyMass();
    }
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    // The flag takes effect only while the component is active and enabled; onEnable applies it
    // again later.
    if (slot_->body) slot_->body->SetEnabled(simulated && isActiveAndEnabled());
}

// Without a body the push is dropped, not stored. An impulse changes velocity at once, so 6 on
// mass 2 adds 3; a force accumulates and acts during the next step. Box2D ignores both on bodies
// that are not dynamic.
void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    b2Body* b = slot_->body;
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        b->ApplyForceToCenter(toB2(force), true);
}

// A push whose line misses the centre of mass also spins the body.
void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    b2Body* b = slot_->body;
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
    else
        b->ApplyForce(toB2(force), toB2(worldPoint), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    b2Body* b = slot_->body;
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::position() const {
    return slot_->body ? fromB2(slot_->body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return slot_->body ? slot_->body->GetAngle() / kDegToRad : transform().rotation();
}

// Teleports the object and its body together, keeping z and the body's angle.
void Rigidbody2D::movePosition(Vec2 p) {
    Transform& t = transform();
    t.setPosition({p.x, p.y, t.position().z});
    if (b2Body* b = slot_->body) {
        b->SetTransform(toB2(p), b->GetAngle());
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
    // Read back from the Transform instead of taken from p, so the record equals what later reads
    // of the Transform return.
    slot_->syncedPosition = t.position().xy();
}

void Rigidbody2D::moveRotation(float degrees) {
    Transform& t = transform();
    t.setRotation(degrees);
    if (b2Body* b = slot_->body) {
        b->SetTransform(b->GetPosition(), degrees * kDegToRad);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
    slot_->syncedRotation = t.rotation();
}

bool Rigidbody2D::isAwake() const {
    return slot_->body && slot_->body->GetType() != b2_staticBody && slot_->body->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (slot_->body && slot_->body->GetType() != b2_staticBody) slot_->body->SetAwake(true);
}

// Box2D zeroes the velocities and pending forces of a body put to sleep, so its motion does not
// resume on waking.
void Rigidbody2D::sleep() {
    if (slot_->body) slot_->body->SetAwake(false);
}

bool Rigidbody2D::isTouching(const Collider2D& other) const {
    b2Body* b = slot_->body;
    if (!b) return false;
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, so the shapes may still be
        // apart.
        if (!c->IsTouching()) continue;
        b2Fixture* mine = c->GetFixtureA()->GetBody() == b ? c->GetFixtureA() : c->GetFixtureB();
        b2Fixture* theirs = mine == c->GetFixtureA() ? c->GetFixtureB() : c->GetFixtureA();
        if (reinterpret_cast<const Collider2D*>(theirs->GetUserData().pointer) == &other &&
            mine->GetBody() == b)
            return true;
    }
    // Box2D makes no contacts between two bodies that are both not dynamic, so trigger overlaps of
    // that kind are looked up in PhysicsWorld, one fixture at a time.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        auto* mine = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
        if (mine && PhysicsWorld::get().sensorPairTouching(*mine, other)) return true;
    }
    return false;
}

}  // namespace engine
