#pragma once
// Base of the 2D colliders: the shape of an object for contacts, triggers and queries.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D;
namespace detail {
struct ShapeSlot;
struct ShapeSink;
}  // namespace detail

/// A collider belongs to the nearest Rigidbody2D on its object or its parents; without one it is
/// static (it never moves by itself, but follows its object when code moves it). Geometry is in
/// the object's local units, scaled and rotated with the object. Disabling the component (or
/// deactivating the object) removes the shape; the contacts it had end with an exit.
class Collider2D : public Component {
public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    /// A trigger reports enter/exit but does not push; switching ends the current contacts.
    void setTrigger(bool trigger);
    /// Centre of the shape relative to the object, local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Restitution: 0 no bounce, 1 full bounce.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// The body this collider moves with; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// Touching now (contacts of the last step, or overlapping for triggers).
    bool isTouching(const Collider2D& other) const;
    /// Whether the world point lies inside the shape.
    bool overlapPoint(Vec2 worldPoint) const;
    /// World-space bounding box; empty (zero size at the object) when the collider has no shape.
    Rect bounds() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Geometry has changed: the shape is rebuilt before the next step or query.
    void markDirty();
    /// Describes the shape in the object's local units (before scale) to `sink`.
    virtual void buildShapes(detail::ShapeSink& sink) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    std::unique_ptr<detail::ShapeSlot> slot_;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    bool isTrigger_ = false;
};

}  // namespace engine
