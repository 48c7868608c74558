#pragma once
// A 2D rigid body: moves its object by the physics simulation (dynamic), by code (kinematic) or
// not at all (static). The colliders of the object and of its children without a body of their
// own are its shapes.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
namespace detail {
struct BodySlot;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// A dynamic body collides with everything; a kinematic one pushes dynamic bodies and, like a
/// hit box moved by code, also notices the triggers of static and kinematic colliders (and its own
/// trigger notices them); static ones only meet dynamic bodies.
/// Units are world units (metres of the simulation: 1 unit = 100 px), seconds, degrees and
/// mass units. Every property may be set before or after the body exists; it is applied at once.
/// Moving the object's transform by code teleports the body at the next step.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    /// Switching keeps position and velocity; a dynamic body starts falling at the next step.
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    /// True: kinematic; false: dynamic.
    void setKinematic(bool kinematic);

    Vec2 velocity() const;
    void setVelocity(Vec2 unitsPerSecond);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// Mass of the body whatever the size of its colliders (default 1). Must be > 0.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Multiplier of the world gravity (1 normal, 0 floats, negative rises).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear and angular damping (0: none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    /// A body that is not simulated neither moves nor touches anything; its colliders are not
    /// found by queries. Disabling the component does the same.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    /// Force in mass units * units/s^2 applied through the centre of mass during the next step,
    /// or an impulse (mass units * units/s) applied at once.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// The body's world position and rotation (the object's, once synchronised).
    Vec2 position() const;
    float rotation() const;
    /// Moves the body and its object at once (kinematic bodies in particular).
    void movePosition(Vec2 worldPosition);
    void moveRotation(float degrees);

    bool isAwake() const;
    void wakeUp();
    void sleep();
    /// Whether any of this body's colliders touches `other` (contacts of the last step).
    bool isTouching(const Collider2D& other) const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void createBody();
    void release();
    void applyAll();
    void applyMass();

    std::unique_ptr<detail::BodySlot> slot_;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
};

}  // namespace engine
