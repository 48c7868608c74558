#pragma once
// A circle collider.

#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle of `radius` local units around the object plus `offset`; scaled by the larger of
/// the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void buildShapes(detail::ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
