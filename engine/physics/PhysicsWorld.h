#pragma once
// Engine-internal: the one simulation behind bodies, colliders and joints. Included only by the
// physics sources; it names the simulation's types without including them.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;
struct b2Vec2;

namespace engine {

class Rigidbody2D;
class Collider2D;
class HingeJoint2D;
class Object;

namespace detail {

struct BodySlot {
    b2Body* body = nullptr;
    Vec2 syncedPosition;
    float syncedRotation = 0;
};

struct ShapeSlot {
    std::vector<b2Fixture*> fixtures;
    b2Body* ownBody = nullptr;        // a static body of its own when no Rigidbody2D carries it
    Rigidbody2D* attached = nullptr;  // the body that carries the fixtures
    bool registered = false;
    bool dirty = true;
    // What the fixtures were built from, to notice moves and scaling done by code.
    Vec2 builtScale{1, 1};
    Vec2 syncedPosition;  // own body: the object's world pose; attached: pose in the body frame
    float syncedRotation = 0;
};

struct JointSlot {
    b2Joint* joint = nullptr;
    bool registered = false;
    bool dirty = true;
    bool warned = false;
};

/// Receives a collider's geometry in the collider object's local units.
struct ShapeSink {
    virtual ~ShapeSink() = default;
    virtual void polygon(const std::vector<Vec2>& convexPoints) = 0;
    virtual void circle(Vec2 center, float radius) = 0;
};

}  // namespace detail

b2Vec2 toB2(Vec2 v);
Vec2 fromB2(const b2Vec2& v);

class PhysicsWorld {
public:
    /// The world, created on first use; never destroyed, so components may reach it at exit.
    static PhysicsWorld& get();

    b2World& world() { return *world_; }
    b2Body* groundBody() { return ground_; }

    void add(Rigidbody2D* body);
    void remove(Rigidbody2D* body);
    void add(Collider2D* collider);
    void remove(Collider2D* collider);
    void add(HingeJoint2D* joint);
    void remove(HingeJoint2D* joint);

    /// Rebuilds dirty shapes and joints and moves bodies whose objects code moved.
    void flush();
    /// One fixed step: flush, simulate, write poses back, deliver contacts.
    void step();
    /// Destroys a collider's fixtures (and its own body) now.
    void destroyShapes(Collider2D& collider);
    void destroyJoint(HingeJoint2D& joint);
    /// Colliders of the subtree rooted at `object` are re-attached at the next flush.
    void markSubtreeDirty(const Object& object);
    /// Contacts queued for a collider that is going away are dropped.
    void forget(const Collider2D* collider);
    int awakeBodies() const;
    /// Whether two colliders overlap through a trigger pair the simulation itself does not track
    /// (a kinematic body against a static or kinematic collider).
    bool sensorPairTouching(const Collider2D& a, const Collider2D& b) const;
    /// Ends (with an exit) the emulated trigger pairs of a fixture about to be destroyed.
    void dropSensorPairs(b2Fixture* fixture);

    struct ContactEvent;
    std::vector<ContactEvent>& pending() { return *pending_; }

private:
    PhysicsWorld();
    ~PhysicsWorld();
    void ensureHook();
    void buildShapes(Collider2D& collider);
    void buildJoint(HingeJoint2D& joint);
    void syncToBodies();
    void syncFromBodies();
    void deliver();
    void updateSensorPairs();
    void queueSensorEvent(b2Fixture* a, b2Fixture* b, bool enter);

    struct SensorPair {
        b2Fixture* a;
        b2Fixture* b;
        bool operator==(const SensorPair&) const = default;
    };
    std::vector<SensorPair> sensorPairs_;
    std::vector<SensorPair> sensorStays_;

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    struct Listener;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<std::vector<ContactEvent>> pending_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    std::weak_ptr<int> hookToken_;
};

}  // namespace engine
