/*
 * Works out and applies 2D rotations, and forwards simple position and rotation changes to the
 * transform. The look functions share angleTo, which measures from the transform's world position.
 * Angles handed back to callers go through positiveAngle, while those being set are passed on
 * unnormalised.
 */
#include "kavo/common/TransformExtension.h"

#include <cmath>

#include "engine/core/Object.h"

namespace {
constexpr float kRad2Deg = 57.29578f;

float positiveAngle(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270;
    // 450 becomes 90.
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    return a;
}

float angleTo(const engine::Transform& from, engine::Vec3 target) {
    const engine::Vec3 p = from.position();
    // The result lies between -180 and 180: a target straight above gives 90, and one at the same
    // position gives 0.
    return std::atan2(target.y - p.y, target.x - p.x) * kRad2Deg;
}
}  // namespace

void TransformExtension::LookAt2D(engine::Transform& transform, const engine::Transform& target) {
    LookAt2D(transform, target.position());
}

void TransformExtension::LookAt2D(engine::Transform& transform, engine::Vec3 target) {
    transform.setRotation(angleTo(transform, target));
}

engine::Vec3 TransformExtension::GetLookRotaion2D(const engine::Transform& transform,
                                                  const engine::Transform& target) {
    return GetLookRotaion2D(transform, target.position());
}

engine::Vec3 TransformExtension::GetLookRotaion2D(const engine::Transform& transform, engine::Vec3 target) {
    return {0, 0, positiveAngle(angleTo(transform, target))};
}

void TransformExtension::set2DRotation(engine::Transform& transform, float degrees) {
    transform.setRotation(degrees);
}

float TransformExtension::get2DRotation(const engine::Transform& transform) {
    return positiveAngle(transform.rotation());
}

void TransformExtension::setLocal2DRotation(engine::Transform& transform, float degrees) {
    transform.setLocalRotation(degrees);
}

void TransformExtension::setX(engine::Transform& transform, float x) {
    transform.setX(x);
}

void TransformExtension::setY(engine::Transform& transform, float y) {
    transform.setY(y);
}

std::vector<engine::Object*> TransformExtension::GetChildrenAsObjects(const engine::Transform& transform) {
    std::vector<engine::Object*> out;
    // The returned pointers carry no ownership, and the vector is a snapshot that does not follow
    // later changes to the children.
    for (const auto& child : transform.object().children()) out.push_back(child.get());
    return out;
}
