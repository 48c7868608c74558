/*
 * Pushes a 2D body along the line from a launch point to a target, and does small angle and
 * midpoint sums.
 */
#include "kavo/visual/Geom.h"

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace KavoUtils::Visual {

void Geom::launchObj(engine::Object& object, engine::Vec3 launchPoint, engine::Vec3 target, float velocity) {
    engine::Rigidbody2D* body = object.getComponent<engine::Rigidbody2D>();
    if (!body)
        throw std::invalid_argument("Only an object with a 2D physics body can be launched (" +
                                    object.name() + ")");
    launchObj(*body, launchPoint, target, velocity);
}

void Geom::launchObj(engine::Rigidbody2D& body, engine::Vec3 launchPoint, engine::Vec3 target,
                     float velocity) {
    // Depth is dropped. An offset of (3, 4) has length 5, so velocity 10 gives the force (6, 8).
    const engine::Vec2 d = (target - launchPoint).xy();
    const float length = d.length();
    // Points that nearly coincide give no direction, so the force is zero instead of a division by
    // almost nothing.
    body.addForce(length > 0.00001f ? d / length * velocity : engine::Vec2{0, 0});
}

// -30 becomes 330 and 725 becomes 5. A tiny negative angle can round to exactly 360 when raised,
// which the second loop turns into 0.
float Geom::normalRotation(float rot) {
    while (rot < 0) rot += 360.f;
    while (rot >= 360.f) rot -= 360.f;
    return rot;
}

engine::Vec3 Geom::getMidPont(engine::Vec3 p1, engine::Vec3 p2) {
    return (p1 + p2) * 0.5f;
}

}  // namespace KavoUtils::Visual
