/*
 * Stores the settings of a hinge and marks its slot dirty when a change needs a new joint, which
 * PhysicsWorld builds at its next flush. Limits and motor also go directly to a live joint, so
 * changing them keeps its reference angle. Angles are degrees in this interface and radians in the
 * simulation.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

HingeJoint2D::HingeJoint2D() : slot_(std::make_unique<detail::JointSlot>()) {}

// The copy keeps the settings and the connected body but starts with an unregistered slot, so it
// gets a joint of its own.
HingeJoint2D::HingeJoint2D(const HingeJoint2D& other)
    : Component(other),
      slot_(std::make_unique<detail::JointSlot>()),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      connectedAnchor_(other.connectedAnchor_),
      autoConfigure_(other.autoConfigure_),
      enableCollision_(other.enableCollision_),
      useLimits_(other.useLimits_),
      lower_(other.lower_),
      upper_(other.upper_),
      useMotor_(other.useMotor_),
      motorSpeed_(other.motorSpeed_),
      maxMotorTorque_(other.maxMotorTorque_) {}

HingeJoint2D::~HingeJoint2D() {
    if (!slot_->registered) return;
    PhysicsWorld& world = PhysicsWorld::get();
    world.destroyJoint(*this);
    world.remove(this);
}

void HingeJoint2D::onEnable() {
    // Registration happens at the first enable; later ones just ask for a rebuild, because
    // onDisable destroyed the joint.
    if (!slot_->registered) {
        PhysicsWorld::get().add(this);
        slot_->registered = true;
    }
    markDirty();
}

void HingeJoint2D::onDisable() {
    if (slot_->registered) PhysicsWorld::get().destroyJoint(*this);
}

void HingeJoint2D::onDestroy() {
    if (slot_->registered) PhysicsWorld::get().destroyJoint(*this);
}

void HingeJoint2D::markDirty() {
    slot_->dirty = true;
}

void HingeJoint2D::setConnectedBody(Handle<Rigidbody2D> body) {
    connectedBody_ = std::move(body);
    markDirty();
}

void HingeJoint2D::setAnchor(Vec2 local) {
    anchor_ = local;
    markDirty();
}

void HingeJoint2D::setConnectedAnchor(Vec2 point) {
    connectedAnchor_ = point;
    // An explicit point has to turn auto-configuration off, or the next build would overwrite it
    // with one derived from the anchor.
    autoConfigure_ = false;
    markDirty();
}

void HingeJoint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    markDirty();
}

void HingeJoint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    markDirty();
}

void HingeJoint2D::setLimits(bool enabled, float lowerDegrees, float upperDegrees) {
    useLimits_ = enabled;
    lower_ = lowerDegrees;
    upper_ = upperDegrees;
    // Without a joint the stored values are enough, since buildJoint reads them. A limit of 90
    // degrees reaches the joint as about 1.571 radians.
    if (auto* j = static_cast<b2RevoluteJoint*>(slot_->joint)) {
        j->EnableLimit(enabled);
        j->SetLimits(lowerDegrees * kPi / 180.f, upperDegrees * kPi / 180.f);
    }
}

void HingeJoint2D::setMotor(bool enabled, float speedDegreesPerSecond, float maxTorque) {
    useMotor_ = enabled;
    motorSpeed_ = speedDegreesPerSecond;
    maxMotorTorque_ = maxTorque;
    if (auto* j = static_cast<b2RevoluteJoint*>(slot_->joint)) {
        j->EnableMotor(enabled);
        j->SetMotorSpeed(speedDegreesPerSecond * kPi / 180.f);
        j->SetMaxMotorTorque(maxTorque);
    }
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(slot_->joint);
    // Zero also stands for a missing joint; isConnected tells the two cases apart.
    return j ? j->GetJointAngle() * 180.f / kPi : 0.f;
}

bool HingeJoint2D::isConnected() const {
    return slot_->joint != nullptr;
}

}  // namespace engine
