#pragma once
// A rectangle collider.

#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle of `size` local units centred on the object plus `offset`.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    /// Width and height in local units (> 0).
    void setSize(Vec2 size);

protected:
    void buildShapes(detail::ShapeSink& sink) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
