/*
 * Converts between local and world space by walking the parent chain on each call; no world value
 * is cached, so moving a parent shows at once in its children. Setters store only local values,
 * derived by undoing the parent's transform.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace engine {

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    const float r = degrees * kPi / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (Object* p = owner_->parent(); p; p = p->parent()) {
        s.x *= p->transform().localScale_.x;
        s.y *= p->transform().localScale_.y;
    }
    return s;
}

float Transform::rotation() const {
    float r = localRotation_;
    for (Object* p = owner_->parent(); p; p = p->parent()) r += p->transform().localRotation_;
    return r;
}

// Scale, then rotate, then translate, then the parent. With scale 2, rotation 90 and position (3,
// 0), local (1, 0) becomes (2, 0), (0, 2) and finally (3, 2).
Vec2 Transform::transformPoint(Vec2 local) const {
    Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
    p = rotate(p, localRotation_) + localPosition_.xy();
    if (Object* parent = owner_->parent()) return parent->transform().transformPoint(p);
    return p;
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Vec2 p = world;
    // The outermost parent is undone first, the reverse of transformPoint().
    if (Object* parent = owner_->parent()) p = parent->transform().inverseTransformPoint(world);
    p = rotate(p - localPosition_.xy(), -localRotation_);
    // A zero scale has no inverse, so that axis yields 0 instead of a division by zero.
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0};
}

Vec3 Transform::position() const {
    if (Object* parent = owner_->parent()) {
        const Vec2 xy = parent->transform().transformPoint(localPosition_.xy());
        return {xy.x, xy.y, parent->transform().position().z + localPosition_.z};
    }
    return localPosition_;
}

void Transform::setPosition(Vec3 world) {
    if (Object* parent = owner_->parent()) {
        const Vec2 xy = parent->transform().inverseTransformPoint(world.xy());
        localPosition_ = {xy.x, xy.y, world.z - parent->transform().position().z};
    } else {
        localPosition_ = world;
    }
}

// Goes through world space: under a parent rotated by 90 degrees this changes the local y.
void Transform::setX(float worldX) {
    Vec3 p = position();
    p.x = worldX;
    setPosition(p);
}

void Transform::setY(float worldY) {
    Vec3 p = position();
    p.y = worldY;
    setPosition(p);
}

void Transform::setRotation(float worldDegrees) {
    const float parentRotation = owner_->parent() ? owner_->parent()->transform().rotation() : 0.f;
    // World 90 under a parent at 30 stores 60.
    localRotation_ = worldDegrees - parentRotation;
}

}  // namespace engine
