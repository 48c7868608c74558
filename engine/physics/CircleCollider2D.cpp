/*
 * Describes a circle at the local origin to the sink; a new radius waits for the next rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    markDirty();
}

void CircleCollider2D::buildShapes(detail::ShapeSink& sink) const {
    sink.circle({0, 0}, radius_);
}

}  // namespace engine
