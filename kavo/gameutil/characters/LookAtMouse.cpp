/*
 * Converts a direction into a rotation, either from touches in `update` or from direct calls, with
 * `LookAtCoord` doing the work for both. A routine sets and clears `_isSleeping`, which makes
 * `LookAtCoord` return early; `sleepRoutine` holds its id so that `Sleep` and `WakeUp` can stop
 * it.
 */
#include "kavo/gameutil/characters/LookAtMouse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace KavoUtils::GameUtil {

using engine::Input;

void LookAtMouse::update() {
    if (!AutoLook || Input::touchCount() == 0) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    for (const engine::Touch& touch : Input::touches()) {
        if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved) continue;
        LookAtCoord(camera->screenToWorld(touch.position));
        return;
    }
}

void LookAtMouse::LookAtCoord(engine::Vec2 point) {
    if (_isSleeping) return;
    const engine::Vec2 d = point - transform().position().xy();
    float angle = 0;
    // A point practically on the object gives no direction, so the angle stays 0, as if it lay to
    // the right.
    if (d.length() > 1e-5f) angle = std::atan2(d.y, d.x) * 180.f / engine::kPi;
    // The limits apply to the direction before the 90 degree offset, and may be given in either
    // order.
    if (clamp) angle = std::clamp(angle, std::min(minAngle, maxAngle), std::max(minAngle, maxAngle));
    // A point straight above has angle 90 and gives rotation 0; one to the right gives -90.
    transform().setRotation(angle - 90.f);
}

void LookAtMouse::LookAtObject(const engine::Object& target) {
    LookAtCoord(target.transform().position().xy());
}

engine::Routine LookAtMouse::sleepFor(float seconds) {
    co_await engine::endOfFrame();
    _isSleeping = true;
    co_await engine::seconds(seconds);
    // The id is cleared as the routine finishes, so later calls do not try to stop it.
    sleepRoutine = 0;
    _isSleeping = false;
}

void LookAtMouse::Sleep(float seconds) {
    // A second pause replaces the first, which would otherwise wake the object early.
    if (sleepRoutine) stopRoutine(sleepRoutine);
    sleepRoutine = startRoutine(sleepFor(seconds));
}

void LookAtMouse::WakeUp() {
    if (sleepRoutine) stopRoutine(sleepRoutine);
    sleepRoutine = 0;
    _isSleeping = false;
}

}  // namespace KavoUtils::GameUtil
