/*
 * Describes a centred rectangle to the sink by its corners at half the size; a resize only marks
 * the shape dirty.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    markDirty();
}

void BoxCollider2D::buildShapes(detail::ShapeSink& sink) const {
    const float hx = size_.x / 2, hy = size_.y / 2;
    sink.polygon({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

}  // namespace engine
