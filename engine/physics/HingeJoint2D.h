#pragma once
// A hinge: pins this object's body to another body (or to the world) at a point it turns about.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D;
namespace detail {
struct JointSlot;
}

/// Needs a Rigidbody2D on the same object. Properties may be set at any time; the joint is
/// (re)built before the next step. When the connected body is destroyed the hinge holds on to
/// the world point where it was.
class HingeJoint2D : public Component {
public:
    HingeJoint2D();
    HingeJoint2D(const HingeJoint2D& other);
    ~HingeJoint2D() override;

    /// The other body; empty pins this body to the world at `connectedAnchor` (world units).
    Handle<Rigidbody2D> connectedBody() const { return connectedBody_; }
    void setConnectedBody(Handle<Rigidbody2D> body);
    /// Pivot in this object's local units.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local);
    /// Pivot in the connected body's local units (world units without a connected body).
    /// With auto-configuration (the default) it is computed from `anchor` when the joint is built.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 point);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);
    /// Whether the two connected bodies collide with each other (default false).
    void setEnableCollision(bool on);
    /// Limits of the relative angle in degrees.
    void setLimits(bool enabled, float lowerDegrees = 0, float upperDegrees = 0);
    /// Motor speed in degrees per second with the largest torque it may use.
    void setMotor(bool enabled, float speedDegreesPerSecond = 0, float maxTorque = 10000);
    /// Current angle of this body relative to the connected one, degrees.
    float jointAngle() const;
    bool isConnected() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    void markDirty();
    std::unique_ptr<detail::JointSlot> slot_;
    Handle<Rigidbody2D> connectedBody_;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useLimits_ = false;
    float lower_ = 0, upper_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0, maxMotorTorque_ = 10000;
};

}  // namespace engine
