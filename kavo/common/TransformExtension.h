#pragma once
// 2D shortcuts on an object's transform. Angles are degrees about the view axis.

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

struct TransformExtension {
    /// Turns the object so that its x axis points at the target: atan2(dy, dx) in degrees.
    static void LookAt2D(engine::Transform& transform, const engine::Transform& target);
    static void LookAt2D(engine::Transform& transform, engine::Vec3 target);
    /// The Euler angles (x, y, z) of that rotation, each in 0 .. 360.
    static engine::Vec3 GetLookRotaion2D(const engine::Transform& transform, const engine::Transform& target);
    static engine::Vec3 GetLookRotaion2D(const engine::Transform& transform, engine::Vec3 target);
    /// World rotation about z.
    static void set2DRotation(engine::Transform& transform, float degrees);
    static float get2DRotation(const engine::Transform& transform);
    static void setLocal2DRotation(engine::Transform& transform, float degrees);
    /// Replaces one world coordinate of the position.
    static void setX(engine::Transform& transform, float x);
    static void setY(engine::Transform& transform, float y);
    /// The direct children in child order (transient pointers).
    static std::vector<engine::Object*> GetChildrenAsObjects(const engine::Transform& transform);
};
