/*
 * Moves the camera after a target, either rigidly at a fixed offset or with a damped spring and a
 * look-ahead. InitCamera has to run first, as it records the offset, the resting position and the
 * target's last place, which doMove relies on. The three update callbacks each test updateToUse,
 * so a given mode moves the camera from one of them only. doMove works out x and y, then applies
 * the axis switches and limits, and writes the position once.
 */
#include "kavo/visual/FollowerCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace KavoUtils::Visual {

namespace {
/// Critically damped spring towards `target` (no speed limit), keeping its velocity.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step passes the target: on the way from 0 to 10, a result of 10.2 becomes 10
    // and the velocity is cleared, so the camera does not swing past.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.f;
    }
    return out;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

void FollowerCam::InitCamera() {
    originalPosition = transform().position();
    if (engine::Object* t = target.get()) {
        offset = originalPosition - t->transform().position();
        targetLastPostion = t->transform().position();
    }
}

void FollowerCam::update() {
    if (updateToUse == UpdateType::EveryFrame) doMove();
}
void FollowerCam::fixedUpdate() {
    if (updateToUse == UpdateType::PhysicsStep) doMove();
}
void FollowerCam::lateUpdate() {
    if (updateToUse == UpdateType::AfterFrame) doMove();
}

void FollowerCam::doMove() {
    engine::Object* t = target.get();
    if (!t || (!followOnX && !followOnY)) return;
    const engine::Vec3 targetPos = t->transform().position();
    engine::Vec3 pos = transform().position();
    const float dt =
        updateToUse == UpdateType::PhysicsStep ? engine::Time::fixedDeltaTime : engine::Time::deltaTime();
    if (!useSmoothFollow) {
        const engine::Vec3 p = targetPos + offset;
        pos.x = p.x;
        pos.y = p.y;
    } else {
        const engine::Vec3 aim = useOffsetForSmooth ? targetPos + offset : targetPos;
        const float moved = targetPos.x - targetLastPostion.x;
        // A step of 0.3 to the right sets the look-ahead to 2 at once; smaller steps let it shrink
        // by 0.7 per second, so it is gone after about 2.9 s.
        if (std::fabs(moved) > 0.1f) {
            lookAheadPosition = {2.f * (moved >= 0 ? 1.f : -1.f), 0, 0};
        } else {
            const float step = 0.7f * dt;
            lookAheadPosition = {moveTowards(lookAheadPosition.x, 0, step),
                                 moveTowards(lookAheadPosition.y, 0, step),
                                 moveTowards(lookAheadPosition.z, 0, step)};
        }
        const engine::Vec3 destination{aim.x + lookAheadPosition.x, aim.y + lookAheadPosition.y, pos.z};
        pos.x = smoothDamp(pos.x, destination.x, currentVelocity.x, smoothing, dt);
        pos.y = smoothDamp(pos.y, destination.y, currentVelocity.y, smoothing, dt);
    }
    // An axis that is not followed returns to its recorded place. std::clamp needs a minimum that
    // does not exceed the maximum.
    if (!followOnX)
        pos.x = originalPosition.x;
    else if (constrainedOnX)
        pos.x = std::clamp(pos.x, minX, maxX);
    if (!followOnY)
        pos.y = originalPosition.y;
    else if (constrainedOnY)
        pos.y = std::clamp(pos.y, minY, maxY);
    pos.z = originalPosition.z;
    transform().setPosition(pos);
    targetLastPostion = targetPos;
}

}  // namespace KavoUtils::Visual
