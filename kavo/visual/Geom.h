#pragma once
// Launch and angle geometry, and one grid description games may share.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class Rigidbody2D;
}  // namespace engine

namespace KavoUtils::Visual {

struct Geom {
    static inline int _rows = 0;
    static inline int _cols = 0;
    static inline float _size = 0;
    static inline engine::Handle<engine::Object> _gridTemplate;

    /// Pushes the object's 2D body once towards `target` with `velocity` (a force). Raises
    /// std::invalid_argument when the object has no 2D physics body.
    static void launchObj(engine::Object& object, engine::Vec3 launchPoint, engine::Vec3 target,
                          float velocity);
    static void launchObj(engine::Rigidbody2D& body, engine::Vec3 launchPoint, engine::Vec3 target,
                          float velocity);
    /// The angle in 0 .. 360 (360 excluded).
    static float normalRotation(float rot);
    static engine::Vec3 getMidPont(engine::Vec3 p1, engine::Vec3 p2);
};

}  // namespace KavoUtils::Visual
