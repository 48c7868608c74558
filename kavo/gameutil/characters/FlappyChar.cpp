/*
 * Drives a rigid body in two stages per frame. `update` first matches the body's kinematic state
 * to `dead`, then turns presses and ended touches into upward pushes, asking `pointerOnException`
 * whether the pointer is over an excepted object. `lateUpdate` then fixes the forward speed and
 * limits the tilt, leaving the vertical motion to the physics. Without a body both stages do
 * nothing.
 */
#include "kavo/gameutil/characters/FlappyChar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "kavo/common/KAVOCam.h"

namespace KavoUtils::Characters {

using engine::Input;

bool FlappyChar::checkHit(const engine::PointHit2D* hit) {
    return hit && hit->collider;
}

// A body assigned beforehand is kept; otherwise the one on this object is used.
void FlappyChar::awake() {
    if (!body)
        if (auto* b = object().getComponent<engine::Rigidbody2D>()) body = b->handle<engine::Rigidbody2D>();
}

bool FlappyChar::pointerOnException() const {
    engine::Camera* camera = engine::Camera::main();
    // Without a camera nothing can be excepted, so the press counts as a flap.
    if (!camera) return false;
    const engine::Vec2 pointer =
        Common::KAVOCam::Instance ? Common::KAVOCam::Instance->mousePosition().xy() : Input::mousePosition();
    const engine::Vec2 world = camera->screenToWorld(pointer);
    // The orthographic camera looks straight along z, so its ray through the pointer meets
    // exactly the colliders at that world point; the front-most one counts.
    const std::vector<engine::PointHit2D> hits = engine::Physics2D::overlapPointAll(world);
    const engine::PointHit2D* hit = hits.empty() ? nullptr : &hits.front();
    if (!checkHit(hit)) return false;
    engine::Object* o = hit->object.get();
    if (!o) return false;
    for (const std::string& typeName : hitExceptionScriptNames)
        if (o->getComponent(typeName)) return true;
    return false;
}

void FlappyChar::update() {
    engine::Rigidbody2D* b = body.get();
    if (!b) return;
    // The body is touched only when its state disagrees with `dead`, so the velocities are zeroed
    // once on freezing and not every frame.
    if (dead && !b->isKinematic()) {
        // A kinematic body keeps its velocity; frozen means it stays where it is.
        b->setKinematic(true);
        b->setVelocity({0, 0});
        b->setAngularVelocity(0);
    } else if (!dead && b->isKinematic()) {
        b->setKinematic(false);
    }
    if (Input::getMouseButtonDown(0) && !pointerOnException()) b->addForce({0, forceToAdd});
    for (const engine::Touch& touch : Input::touches()) {
        if (touch.phase != engine::TouchPhase::Ended) continue;
        if (!pointerOnException()) {
            b->addForce({0, forceToAdd});
            b->addForce({0, forceToAdd});
        }
        // Only the first ended touch is handled, so lifting several fingers in one frame gives no
        // extra pushes.
        break;
    }
}

void FlappyChar::lateUpdate() {
    engine::Rigidbody2D* b = body.get();
    if (!b || dead) return;
    // The vertical part is passed through unchanged; overwriting it would cancel gravity and the
    // pushes.
    b->setVelocity({speed, b->velocity().y});
    // Reduces the rotation to -180 ... 180 before it is compared: 350 becomes -10 and is left
    // alone, while 300 becomes -60 and is held at -45.
    float angle = std::remainder(b->rotation(), 360.f);
    if (angle < -45.f || angle > 45.f) b->moveRotation(std::clamp(angle, -45.f, 45.f));
}

}  // namespace KavoUtils::Characters
