#pragma once
// Position, rotation about z and scale of a scene object, relative to its parent.

#include "engine/core/Math.h"

namespace engine {

class Object;

/// Every object has exactly one transform; the parent's transform composes with it.
/// Rotation is in degrees about z (counter-clockwise); world units are 100 px.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    /// World position; z passes through unchanged apart from the parents' offsets.
    Vec3 position() const;
    void setPosition(Vec3 world);
    void setX(float worldX);
    void setY(float worldY);
    /// World rotation in degrees.
    float rotation() const;
    void setRotation(float worldDegrees);
    /// Product of the local scales up the parent chain (x and y).
    Vec2 lossyScale() const;

    /// Local point of this transform -> world point, and back.
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    Object& object() const { return *owner_; }

private:
    friend class Object;
    Object* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
