/*
 * Owns the Box2D world and keeps it in line with the engine's objects. Components register in
 * three lists and set dirty flags in their slots; flush carries moved transforms in and rebuilds
 * what is dirty. Each fixed step then runs the simulation, copies poses back, finds the sensor
 * pairs Box2D leaves out and delivers the queued contacts. Handlers run in that last part, outside
 * the simulation. Fixtures and joints hold raw addresses of their components, so they have to be
 * destroyed before the component is.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Frames.h"

namespace engine {

// A contact change, noted when it happens and delivered later. The handles tell at delivery
// whether both sides still live; the raw addresses are there for forget to compare.
struct PhysicsWorld::ContactEvent {
    bool enter = true;
    bool trigger = false;
    Handle<Collider2D> a, b;
    const Collider2D* rawA = nullptr;
    const Collider2D* rawB = nullptr;
    std::vector<Vec2> points;
    Vec2 normal;  // from a towards b
    Vec2 velocityA, velocityB;
};

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

namespace {

Collider2D* colliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

bool differs(float a, float b) {
    // Differences up to 0.00001 count as none, so rounding in a transform does not pass for a move
    // by code.
    return std::fabs(a - b) > 1e-5f;
}
bool differs(Vec2 a, Vec2 b) {
    return differs(a.x, b.x) || differs(a.y, b.y);
}

// Positive angles turn counter-clockwise: {1, 0} turned by 90 degrees gives {0, 1}.
Vec2 rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A collider's pose in the frame of the body that carries it: fixtures are built in that frame,
// so moving the collider's object relative to the body by code means a rebuild.
void relativePose(const Object& collider, const Object& body, Vec2& position, float& rotation) {
    // The world offset is turned back by the body's angle. A collider {0, 2} away from a body
    // turned by 90 degrees lies at {2, 0} in the body's frame.
    const float bodyRad = body.transform().rotation() * kPi / 180.f;
    position = rotate(collider.transform().position().xy() - body.transform().position().xy(), -bodyRad);
    rotation = collider.transform().rotation() - body.transform().rotation();
}

// Shoelace formula: positive for counter-clockwise corners, negative for clockwise ones, so a unit
// square gives 1 or -1. The modulo joins the last corner to the first.
float polygonArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

void reportException(std::exception_ptr e, const Object* context) {
    Console::exception(e, context);
}

}  // namespace

// Receives Box2D's callbacks during a step or while something is destroyed. The world may be
// locked then, so the listener just queues events and clears links; component handlers run later,
// from deliver.
struct PhysicsWorld::Listener : b2ContactListener, b2DestructionListener {
    PhysicsWorld* owner = nullptr;
    // Contacts that began in the current step, so that deliver gives them no stay on top of their
    // enter. EndContact takes a contact out before Box2D frees it.
    std::vector<b2Contact*> begunThisStep;

    void record(b2Contact* contact, bool enter) {
        Collider2D* a = colliderOf(contact->GetFixtureA());
        Collider2D* b = colliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        ContactEvent ev;
        ev.enter = enter;
        // One sensor fixture is enough to make the whole contact a trigger.
        ev.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        ev.a = a->handle<Collider2D>();
        ev.b = b->handle<Collider2D>();
        ev.rawA = a;
        ev.rawB = b;
        b2Body* bodyA = contact->GetFixtureA()->GetBody();
        b2Body* bodyB = contact->GetFixtureB()->GetBody();
        // Both velocities have to be taken at the same point: the first contact point if there is
        // one, otherwise the centre of mass of body A. Away from a body's centre its spin counts
        // too.
        b2Vec2 at = bodyA->GetWorldCenter();
        if (enter && !ev.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            // The world manifold has room for two points, but only the first pointCount of them
            // are filled in.
            const int count = contact->GetManifold()->pointCount;
            for (int i = 0; i < count; ++i) ev.points.push_back(fromB2(wm.points[i]));
            if (count > 0) {
                ev.normal = fromB2(wm.normal);
                at = wm.points[0];
            }
        }
        ev.velocityA = fromB2(bodyA->GetLinearVelocityFromWorldPoint(at));
        ev.velocityB = fromB2(bodyB->GetLinearVelocityFromWorldPoint(at));
        owner->pending_->push_back(std::move(ev));
        if (enter) begunThisStep.push_back(contact);
    }
    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override {
        std::erase(begunThisStep, contact);
        record(contact, false);
    }

    // A body being destroyed takes its fixtures and joints with it; forget them.
    void SayGoodbye(b2Fixture* fixture) override {
        // Box2D makes this call when DestroyBody takes the fixture along, not for DestroyFixture,
        // so destroyShapes does the same bookkeeping itself.
        owner->dropSensorPairs(fixture);
        if (Collider2D* c = colliderOf(fixture)) std::erase(c->slot_->fixtures, fixture);
    }
    void SayGoodbye(b2Joint* joint) override {
        auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
        // Box2D frees the joint, so the link must go. The dirty flag lets the next flush build a
        // new one, against the ground body if the connected body is gone.
        if (hinge && hinge->slot_->joint == joint) {
            hinge->slot_->joint = nullptr;
            hinge->slot_->dirty = true;
        }
    }
};

PhysicsWorld& PhysicsWorld::get() {
    // Allocated once and not deleted, so components destroyed while the program exits can still
    // reach the world.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>()),
      pending_(std::make_unique<std::vector<ContactEvent>>()) {
    listener_->owner = this;
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A default definition makes a static body at the origin. It takes the place of the second
    // body for hinges pinned to the world.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() = default;

// The frame hooks may be cleared by a new runtime; the token dies with the registered hook, so
// an expired token means the step must be registered again.
void PhysicsWorld::ensureHook() {
    if (!hookToken_.expired()) return;
    // A new runtime: what the previous one set up went with its objects; gravity starts afresh.
    world_->SetGravity(b2Vec2(0, -9.81f));
    pending_->clear();
    sensorPairs_.clear();
    sensorStays_.clear();
    // After this function returns, the registered lambda is what keeps the token alive; once the
    // hooks are cleared, hookToken_ expires and the next call registers anew.
    auto token = std::make_shared<int>(0);
    hookToken_ = token;
    FrameHooks::add(FramePhase::FixedStep, [token] { PhysicsWorld::get().step(); });
}

// Each add checks the hook, so the first component of a new runtime gets the step registered. A
// second add of the same pointer changes nothing.
void PhysicsWorld::add(Rigidbody2D* body) {
    ensureHook();
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}
void PhysicsWorld::remove(Rigidbody2D* body) {
    std::erase(bodies_, body);
}
void PhysicsWorld::add(Collider2D* collider) {
    ensureHook();
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}
void PhysicsWorld::remove(Collider2D* collider) {
    std::erase(colliders_, collider);
}
void PhysicsWorld::add(HingeJoint2D* joint) {
    ensureHook();
    if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) joints_.push_back(joint);
}
void PhysicsWorld::remove(HingeJoint2D* joint) {
    std::erase(joints_, joint);
}

// Takes out queued events that name a dying collider on either side, so its address does not
// linger in the queue.
void PhysicsWorld::forget(const Collider2D* collider) {
    std::erase_if(*pending_,
                  [collider](const ContactEvent& e) { return e.rawA == collider || e.rawB == collider; });
}

// Marks the colliders at or below root for a rebuild, which also makes them look for their body
// again.
void PhysicsWorld::markSubtreeDirty(const Object& root) {
    auto under = [&root](const Object& object) {
        // The walk starts at the object itself, so root counts as being under root.
        for (const Object* o = &object; o; o = o->parent())
            if (o == &root) return true;
        return false;
    };
    for (Collider2D* c : colliders_)
        if (under(c->object())) c->slot_->dirty = true;
    // Only joints waiting for a body, or pinned to the world for want of this one: rebuilding a
    // working joint would reset its reference angle.
    for (HingeJoint2D* j : joints_) {
        const Rigidbody2D* connected = j->connectedBody_.get();
        if (!j->slot_->joint || (connected && under(connected->object()))) j->slot_->dirty = true;
    }
}

void PhysicsWorld::destroyShapes(Collider2D& collider) {
    detail::ShapeSlot& slot = *collider.slot_;
    // The slot is emptied before the fixtures are freed, so it does not list a freed one even
    // while DestroyFixture sets off EndContact.
    std::vector<b2Fixture*> fixtures = std::move(slot.fixtures);
    slot.fixtures.clear();
    for (b2Fixture* f : fixtures) {
        // This has to come before the fixture is freed, because the exit event reads its collider
        // and body.
        dropSensorPairs(f);
        f->GetBody()->DestroyFixture(f);
    }
    // Losing fixtures changes the body's mass, so it is worked out again, unless the simulation
    // body is already gone.
    if (slot.attached && !fixtures.empty()) {
        Rigidbody2D* rb = slot.attached;
        slot.attached = nullptr;
        if (rb->slot_->body) rb->applyMass();
    }
    slot.attached = nullptr;
    // A collider without a rigidbody owns its static body, which has to go too. Its fixtures were
    // destroyed above, so no goodbye call follows for them.
    if (slot.ownBody) {
        world_->DestroyBody(slot.ownBody);
        slot.ownBody = nullptr;
    }
}

void PhysicsWorld::destroyJoint(HingeJoint2D& joint) {
    if (joint.slot_->joint) {
        b2Joint* j = joint.slot_->joint;
        joint.slot_->joint = nullptr;
        world_->DestroyJoint(j);
    }
}

namespace {

// Turns the outline a collider describes into fixtures on one body. Scale, rotation and offset are
// baked into the points, which is why changing them later takes a rebuild.
struct FixtureSink : detail::ShapeSink {
    const Transform* transform = nullptr;
    Vec2 offset;
    b2Body* body = nullptr;
    b2FixtureDef def;
    float radiusScale = 1;
    std::vector<b2Fixture*>* out = nullptr;

    b2Vec2 toBody(Vec2 local) const {
        // The point goes from local units to world space and from there into the body's frame. For
        // an unscaled, unrotated object at {5, 1} and a body at {5, 0}, the corner {0.5, 0.5}
        // without offset becomes {0.5, 1.5}.
        return body->GetLocalPoint(toB2(transform->transformPoint(local + offset)));
    }

    void polygon(const std::vector<Vec2>& points) override {
        // Outlines outside the corner counts Box2D accepts add no fixture.
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return;
        std::vector<b2Vec2> pts;
        for (Vec2 p : points) pts.push_back(toBody(p));
        // Too thin a piece has no hull; skip it rather than let the simulation assert.
        if (std::fabs(polygonArea(pts)) < 1e-5f) return;
        b2PolygonShape shape;
        shape.Set(pts.data(), static_cast<int32>(pts.size()));
        if (shape.m_count < 3) return;
        def.shape = &shape;
        out->push_back(body->CreateFixture(&def));
    }
    void circle(Vec2 center, float radius) override {
        // Turns away NaN as well as zero and negative radii.
        if (!(radius > 0)) return;
        b2CircleShape shape;
        shape.m_p = toBody(center);
        // A circle fixture cannot be stretched, so one factor has to serve both axes: radius 0.5
        // at scale {2, -3} becomes 1.5.
        shape.m_radius = radius * radiusScale;
        if (!(shape.m_radius > 0)) return;
        def.shape = &shape;
        out->push_back(body->CreateFixture(&def));
    }
};

}  // namespace

// Starts from nothing: the old shapes go first and the flag is cleared, so an inactive collider
// ends up without a shape and causes no more work until it is marked again.
void PhysicsWorld::buildShapes(Collider2D& collider) {
    destroyShapes(collider);
    detail::ShapeSlot& slot = *collider.slot_;
    slot.dirty = false;
    if (!collider.isActiveAndEnabled()) return;

    Object& object = collider.object();
    Rigidbody2D* rb = nullptr;
    // Takes the nearest rigidbody, upwards from the object itself, that already has a simulation
    // body; one without a body is passed over and the search goes on.
    for (Object* o = &object; o && !rb; o = o->parent()) {
        Rigidbody2D* r = o->getComponent<Rigidbody2D>();
        if (r && r->slot_->body) rb = r;
    }
    const Transform& t = object.transform();
    b2Body* body = nullptr;
    if (rb) {
        body = rb->slot_->body;
        slot.attached = rb;
    } else {
        // Without a rigidbody the collider gets a static body at its object's pose. The slot owns
        // it, and destroyShapes destroys it.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(t.position().xy());
        def.angle = t.rotation() * kPi / 180.f;
        body = world_->CreateBody(&def);
        slot.ownBody = body;
    }

    FixtureSink sink;
    sink.transform = &t;
    sink.offset = collider.offset_;
    sink.body = body;
    sink.def.density = 1;
    sink.def.friction = collider.friction_;
    sink.def.restitution = collider.bounciness_;
    sink.def.isSensor = collider.isTrigger_;
    // colliderOf reads this address back in callbacks and queries.
    sink.def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    const Vec2 scale = t.lossyScale();
    sink.radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    sink.out = &slot.fixtures;
    collider.buildShapes(sink);

    // syncToBodies compares the transform with these stored values to notice a later change of
    // scale or pose.
    slot.builtScale = scale;
    if (rb) {
        relativePose(object, rb->object(), slot.syncedPosition, slot.syncedRotation);
        rb->applyMass();
        // A sleeping body would not react to its new shape until something else woke it.
        body->SetAwake(true);
    } else {
        slot.syncedPosition = t.position().xy();
        slot.syncedRotation = t.rotation();
    }
}

// Builds the joint from the hinge's settings. The poses of the two bodies at this moment define
// angle zero, so limits and jointAngle count from here.
void PhysicsWorld::buildJoint(HingeJoint2D& hinge) {
    destroyJoint(hinge);
    detail::JointSlot& slot = *hinge.slot_;
    slot.dirty = false;
    if (!hinge.isActiveAndEnabled()) return;
    Rigidbody2D* rb = hinge.object().getComponent<Rigidbody2D>();
    if (!rb || !rb->slot_->body) {
        // Retried at every flush: the body may be added after the joint.
        slot.dirty = true;
        // Since the attempt is repeated at each flush, this flag keeps the warning from being
        // repeated with it.
        if (!slot.warned) {
            Console::warning("PHYSICS: HingeJoint2D needs a Rigidbody2D on the same object", &hinge.object());
            slot.warned = true;
        }
        return;
    }
    b2Body* bodyA = rb->slot_->body;
    Rigidbody2D* connected = hinge.connectedBody_.get();
    // With no connected body, or one that has no simulation body, the ground takes its place and
    // connected anchors are in world units.
    b2Body* bodyB = (connected && connected->slot_->body) ? connected->slot_->body : ground_;
    // A hinge connected to its own body builds nothing, and with the flag already cleared it is
    // not tried again.
    if (bodyB == bodyA) return;

    const Vec2 anchorWorld = rb->object().transform().transformPoint(hinge.anchor_);
    Vec2 connectedWorld;
    // The computed anchor is written back in the units its getter promises, local to the connected
    // body or world for the ground, so callers see the value in use.
    if (hinge.autoConfigure_) {
        connectedWorld = anchorWorld;
        hinge.connectedAnchor_ = (bodyB != ground_)
                                     ? connected->object().transform().inverseTransformPoint(anchorWorld)
                                     : anchorWorld;
    } else {
        connectedWorld = (bodyB != ground_)
                             ? connected->object().transform().transformPoint(hinge.connectedAnchor_)
                             : hinge.connectedAnchor_;
    }
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    // Anchors pass through world space because a transform has a scale that the simulation body
    // does not know.
    def.localAnchorA = bodyA->GetLocalPoint(toB2(anchorWorld));
    def.localAnchorB = bodyB->GetLocalPoint(toB2(connectedWorld));
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = hinge.enableCollision_;
    def.enableLimit = hinge.useLimits_;
    def.lowerAngle = hinge.lower_ * kPi / 180.f;
    def.upperAngle = hinge.upper_ * kPi / 180.f;
    def.enableMotor = hinge.useMotor_;
    def.motorSpeed = hinge.motorSpeed_ * kPi / 180.f;
    def.maxMotorTorque = hinge.maxMotorTorque_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&hinge);
    slot.joint = world_->CreateJoint(&def);
}

// Carries poses set by code into the simulation. Each slot remembers the pose both sides last
// agreed on, so a difference from it means that code has moved the object.
void PhysicsWorld::syncToBodies() {
    for (Rigidbody2D* rb : bodies_) {
        detail::BodySlot& slot = *rb->slot_;
        if (!slot.body || rb->isDestroyed()) continue;
        const Transform& t = rb->object().transform();
        const Vec2 p = t.position().xy();
        const float r = t.rotation();
        if (differs(p, slot.syncedPosition) || differs(r, slot.syncedRotation)) {
            slot.body->SetTransform(toB2(p), r * kPi / 180.f);
            // SetTransform leaves a sleeping body asleep, and it would then hang at its new place;
            // static bodies have no need to wake.
            slot.body->SetAwake(slot.body->GetType() != b2_staticBody);
            slot.syncedPosition = p;
            slot.syncedRotation = r;
        }
    }
    for (Collider2D* c : colliders_) {
        detail::ShapeSlot& slot = *c->slot_;
        // A dirty collider is rebuilt anyway, and one with nothing built has no pose to compare.
        if (slot.dirty || c->isDestroyed() || (slot.fixtures.empty() && !slot.ownBody)) continue;
        const Transform& t = c->object().transform();
        const Vec2 scale = t.lossyScale();
        // Fixtures cannot be rescaled in place, so a new scale means a rebuild, while a new pose
        // of a static collider just moves its own body.
        if (differs(scale, slot.builtScale)) {
            slot.dirty = true;
            continue;
        }
        if (slot.ownBody) {
            const Vec2 p = t.position().xy();
            const float r = t.rotation();
            if (differs(p, slot.syncedPosition) || differs(r, slot.syncedRotation)) {
                slot.ownBody->SetTransform(toB2(p), r * kPi / 180.f);
                slot.syncedPosition = p;
                slot.syncedRotation = r;
            }
        } else if (slot.attached && &slot.attached->object() != &c->object()) {
            // When body and child move together the relative pose stays the same, so ordinary
            // motion of the body costs no rebuild.
            Vec2 p;
            float r;
            relativePose(c->object(), slot.attached->object(), p, r);
            if (differs(p, slot.syncedPosition) || differs(r, slot.syncedRotation)) slot.dirty = true;
        }
    }
}

// Poses go first, because syncToBodies may mark shapes dirty that the next loop has to rebuild.
// The loops run over copies, so a change to the lists meanwhile cannot invalidate the iteration.
void PhysicsWorld::flush() {
    ensureHook();
    syncToBodies();
    const std::vector<Collider2D*> colliders = colliders_;
    for (Collider2D* c : colliders)
        if (c->slot_->dirty) buildShapes(*c);
    const std::vector<HingeJoint2D*> joints = joints_;
    for (HingeJoint2D* j : joints)
        if (j->slot_->dirty) buildJoint(*j);
}

void PhysicsWorld::syncFromBodies() {
    for (Rigidbody2D* rb : bodies_) {
        detail::BodySlot& slot = *rb->slot_;
        if (!slot.body || rb->isDestroyed() || slot.body->GetType() == b2_staticBody) continue;
        // A sleeping or disabled body has not moved in the step, so its transform is left alone.
        if (!slot.body->IsAwake() || !slot.body->IsEnabled()) continue;
        Transform& t = rb->object().transform();
        const b2Vec2 p = slot.body->GetPosition();
        // The simulation knows x and y only, so the object's z is passed through unchanged.
        t.setPosition({p.x, p.y, t.position().z});
        if (!rb->freezeRotation_) t.setRotation(slot.body->GetAngle() * 180.f / kPi);
        // Read back from the transform and not from the body, so rounding on the way does not look
        // like a move by code at the next sync.
        slot.syncedPosition = t.position().xy();
        slot.syncedRotation = t.rotation();
    }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Collects the listeners first: a handler may add or destroy components while we call.
void notify(Collider2D& self, const Collision2D& record, bool trigger, Phase phase) {
    std::vector<Handle<Component>> receivers;
    auto collect = [&receivers](Object& o) {
        for (Component* c : o.getComponents<Component>())
            if (dynamic_cast<ContactListener*>(c)) receivers.push_back(c->handle());
    };
    Object& own = self.object();
    collect(own);
    // Contacts of a child collider also reach the listeners on its rigidbody's object; if that is
    // the same object, they are collected once.
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->object() != &own) collect(rb->object());
    for (const Handle<Component>& h : receivers) {
        // An earlier handler may have destroyed or deactivated this receiver, so it is looked up
        // again just before the call.
        Component* c = h.get();
        if (!c || !c->object().activeInHierarchy()) continue;
        // Once a handler has destroyed either collider, the remaining receivers are not told.
        if (!record.collider || !record.otherCollider) return;
        auto* l = dynamic_cast<ContactListener*>(c);
        try {
            switch (phase) {
                case Phase::Enter:
                    trigger ? l->onTriggerEnter2D(record) : l->onCollisionEnter2D(record);
                    break;
                case Phase::Stay:
                    trigger ? l->onTriggerStay2D(record) : l->onCollisionStay2D(record);
                    break;
                case Phase::Exit:
                    trigger ? l->onTriggerExit2D(record) : l->onCollisionExit2D(record);
                    break;
            }
        } catch (...) {
            // The exception is reported and the loop goes on, so one failing handler does not keep
            // the contact from the others.
            reportException(std::current_exception(), &c->object());
        }
    }
}

// Describes a contact from one side. With self moving at {1, 0} and the other at {-2, 0},
// relativeVelocity is {-3, 0}.
Collision2D makeRecord(Collider2D& self, Collider2D& other, Vec2 normalFromOther, std::vector<Vec2> points,
                       Vec2 selfVelocity, Vec2 otherVelocity) {
    Collision2D r;
    r.collider = self.handle<Collider2D>();
    r.otherCollider = other.handle<Collider2D>();
    r.otherObject = other.object().handle();
    if (Rigidbody2D* rb = other.attachedRigidbody()) r.otherRigidbody = rb->handle<Rigidbody2D>();
    r.points = std::move(points);
    r.normal = normalFromOther;
    r.relativeVelocity = otherVelocity - selfVelocity;
    return r;
}

}  // namespace

void PhysicsWorld::deliver() {
    // The queue is taken over and emptied before handlers run. Events they cause, for instance by
    // destroying a collider, wait for the next delivery.
    std::vector<ContactEvent> events = std::move(*pending_);
    pending_->clear();
    for (ContactEvent& ev : events) {
        const Phase phase = ev.enter ? Phase::Enter : Phase::Exit;
        // The stored normal runs from a to b, but a record wants it coming from the other
        // collider, so it is flipped for a and kept for b. Both handles are checked again for the
        // second side, since the first side's handlers may have destroyed something.
        if (Collider2D* a = ev.a.get(); a && ev.b)
            notify(*a, makeRecord(*a, *ev.b.get(), -ev.normal, ev.points, ev.velocityA, ev.velocityB),
                   ev.trigger, phase);
        if (Collider2D* b = ev.b.get(); b && ev.a)
            notify(*b, makeRecord(*b, *ev.a.get(), ev.normal, ev.points, ev.velocityB, ev.velocityA),
                   ev.trigger, phase);
    }

    struct Touch {
        Handle<Collider2D> a, b;
        bool trigger;
        Vec2 normal;
        std::vector<Vec2> points;
    };
    // All stays are gathered before the first one is sent, because a handler could destroy
    // contacts while Box2D's list is being walked.
    std::vector<Touch> touching;
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        if (std::find(listener_->begunThisStep.begin(), listener_->begunThisStep.end(), c) !=
            listener_->begunThisStep.end())
            continue;
        Collider2D* a = colliderOf(c->GetFixtureA());
        Collider2D* b = colliderOf(c->GetFixtureB());
        if (!a || !b) continue;
        Touch t{a->handle<Collider2D>(),
                b->handle<Collider2D>(),
                c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(),
                {},
                {}};
        if (!t.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            for (int i = 0; i < c->GetManifold()->pointCount; ++i) t.points.push_back(fromB2(wm.points[i]));
            t.normal = fromB2(wm.normal);
        }
        touching.push_back(std::move(t));
    }
    listener_->begunThisStep.clear();
    // These pairs overlapped in the previous step as well. dropSensorPairs has removed those whose
    // fixtures were destroyed by the handlers above, so the pointers can still be read.
    for (const SensorPair& p : sensorStays_) {
        Collider2D* a = colliderOf(p.a);
        Collider2D* b = colliderOf(p.b);
        if (a && b) touching.push_back(Touch{a->handle<Collider2D>(), b->handle<Collider2D>(), true, {}, {}});
    }
    sensorStays_.clear();
    for (Touch& t : touching) {
        // Stay records are made with zero velocities, so their relativeVelocity is zero too.
        if (Collider2D* a = t.a.get(); a && t.b)
            notify(*a, makeRecord(*a, *t.b.get(), -t.normal, t.points, {}, {}), t.trigger, Phase::Stay);
        if (Collider2D* b = t.b.get(); b && t.a)
            notify(*b, makeRecord(*b, *t.a.get(), t.normal, t.points, {}, {}), t.trigger, Phase::Stay);
    }
}

// The simulation only makes contacts where a dynamic body takes part. A hit box moved by code
// (a kinematic body) must still notice the static triggers it passes, so those pairs are found
// here, by overlap, and reported as trigger enter/stay/exit like the simulation's own.
void PhysicsWorld::updateSensorPairs() {
    std::vector<SensorPair> now;
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->slot_->body;
        if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                Query q;
                // The box query is a coarse filter; b2TestOverlap below decides on the real
                // shapes.
                world_->QueryAABB(&q, f->GetAABB(i));
                for (b2Fixture* g : q.found) {
                    b2Body* other = g->GetBody();
                    // With a dynamic body on the other side Box2D makes the contact itself, and
                    // counting it here would report it twice.
                    if (other == body || other->GetType() == b2_dynamicBody || !other->IsEnabled()) continue;
                    if (!f->IsSensor() && !g->IsSensor()) continue;
                    if (!colliderOf(f) || !colliderOf(g)) continue;
                    // Ordering by address gives a pair one form, so two kinematic bodies that find
                    // each other make one entry.
                    const SensorPair pair = f < g ? SensorPair{f, g} : SensorPair{g, f};
                    if (std::find(now.begin(), now.end(), pair) != now.end()) continue;
                    bool overlap = false;
                    for (int32 j = 0; j < g->GetShape()->GetChildCount() && !overlap; ++j)
                        overlap = b2TestOverlap(f->GetShape(), i, g->GetShape(), j, body->GetTransform(),
                                                other->GetTransform());
                    if (overlap) now.push_back(pair);
                }
            }
        }
    }
    // Compares the pairs found now with those of the last step. If P and Q overlapped before and Q
    // and R do now, R gets an enter, Q a stay and P an exit.
    sensorStays_.clear();
    for (const SensorPair& p : now) {
        if (std::find(sensorPairs_.begin(), sensorPairs_.end(), p) == sensorPairs_.end())
            queueSensorEvent(p.a, p.b, true);
        else
            sensorStays_.push_back(p);
    }
    for (const SensorPair& p : sensorPairs_)
        if (std::find(now.begin(), now.end(), p) == now.end()) queueSensorEvent(p.a, p.b, false);
    sensorPairs_ = std::move(now);
}

// Both fixtures must still exist, because their colliders and bodies are read here. Points and
// normal stay empty, as for other triggers.
void PhysicsWorld::queueSensorEvent(b2Fixture* fa, b2Fixture* fb, bool enter) {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    ContactEvent ev;
    ev.enter = enter;
    ev.trigger = true;
    ev.a = a->handle<Collider2D>();
    ev.b = b->handle<Collider2D>();
    ev.rawA = a;
    ev.rawB = b;
    ev.velocityA = fromB2(fa->GetBody()->GetLinearVelocity());
    ev.velocityB = fromB2(fb->GetBody()->GetLinearVelocity());
    pending_->push_back(std::move(ev));
}

// Runs while the fixture can still be read. Pairs that had entered get their exit queued, and a
// stay not yet delivered is dropped.
void PhysicsWorld::dropSensorPairs(b2Fixture* fixture) {
    for (auto it = sensorPairs_.begin(); it != sensorPairs_.end();) {
        if (it->a == fixture || it->b == fixture) {
            queueSensorEvent(it->a, it->b, false);
            it = sensorPairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(sensorStays_, [fixture](const SensorPair& p) { return p.a == fixture || p.b == fixture; });
}

bool PhysicsWorld::sensorPairTouching(const Collider2D& a, const Collider2D& b) const {
    // Pairs are ordered by fixture address, so the two colliders may appear either way round.
    for (const SensorPair& p : sensorPairs_) {
        const Collider2D* ca = colliderOf(p.a);
        const Collider2D* cb = colliderOf(p.b);
        if ((ca == &a && cb == &b) || (ca == &b && cb == &a)) return true;
    }
    return false;
}

// The order matters: flush lets the simulation see current components, poses are copied back
// before handlers read them, and deliver comes after all contact and sensor events are queued.
void PhysicsWorld::step() {
    flush();
    listener_->begunThisStep.clear();
    // Uses 8 velocity and 3 position iterations; more would make stacks and joints stiffer at a
    // higher cost.
    world_->Step(Time::fixedDeltaTime, 8, 3);
    syncFromBodies();
    updateSensorPairs();
    deliver();
    if (awakeBodies() > 0) Frames::keepAwake();
}

int PhysicsWorld::awakeBodies() const {
    int n = 0;
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->slot_->body;
        // Kinematic bodies count while awake; static ones do not, so scenery alone does not make
        // step call keepAwake.
        if (b && b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled()) ++n;
    }
    return n;
}

}  // namespace engine
