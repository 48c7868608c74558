#pragma once
// The 2D physics world: gravity, and queries at a point and along a ray. The world steps every
// 0.02 s of game time.

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Object;

/// Draw order of a hit's object, so callers can pick the one on top: from the RenderComponent on
/// the collider's own object (children do not count).
struct HitRenderOrder {
    /// False when the object draws nothing; the sorting values are 0 then.
    bool hasRenderer = false;
    int sortingLayerIndex = 0;
    int sortingOrder = 0;
    /// The object's world z (lower z draws on top).
    float z = 0;
};

/// A collider found at a point. Transient: keep the handles, not the record.
struct PointHit2D : HitRenderOrder {
    Handle<Collider2D> collider;
    Handle<Object> object;
};

struct RaycastHit2D : HitRenderOrder {
    Handle<Collider2D> collider;
    Handle<Object> object;
    /// World point where the ray enters the collider, and the surface normal there.
    Vec2 point;
    Vec2 normal;
    /// Distance from the origin in world units, and as a fraction of the cast length.
    float distance = 0;
    float fraction = 0;
};

struct Physics2D {
    /// World gravity in units/s^2; (0, -9.81) by default and again for each new runtime.
    static Vec2 gravity();
    static void setGravity(Vec2 gravity);

    /// Every enabled collider (triggers included) containing `point`, front to back: higher
    /// sorting layer first, then higher order in layer, then lower z; colliders whose object
    /// draws nothing come last.
    static std::vector<PointHit2D> overlapPointAll(Vec2 point);
    /// The front-most of `overlapPointAll`, or null.
    static Collider2D* overlapPoint(Vec2 point);
    /// The first collider (triggers included) along the ray from `origin` in `direction` within
    /// `distance`; a ray that starts inside a collider hits it at distance 0. A zero direction
    /// (a camera ray straight into the screen) finds the colliders at `origin`, in the order of
    /// `overlapPointAll`.
    static std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction,
                                               float distance = std::numeric_limits<float>::infinity());
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity());
    /// Number of bodies awake now (tests and diagnostics).
    static int awakeBodyCount();
};

}  // namespace engine
