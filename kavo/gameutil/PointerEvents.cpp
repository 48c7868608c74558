/*
 * Polls the primary button in each component's update() and raises events only on the object that
 * objectUnderPointer() returns. That lookup is shared: the first caller in a frame queries the
 * colliders, and later callers reuse the cached answer.
 */
#include "kavo/gameutil/PointerEvents.h"

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace KavoUtils::GameUtil {

namespace {
struct FrameHit {
    std::uint64_t frame = 0;
    engine::Vec2 pointer{};
    engine::Handle<engine::Object> object;
};
FrameHit& frameHit() {
    static FrameHit hit;
    return hit;
}

engine::Object* lookUp() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vec2 world = camera->screenToWorld(engine::Input::mousePosition());
    // Objects that hear pointer events stay above those that do not, whatever their drawing order.
    for (const engine::PointHit2D& hit : engine::Physics2D::overlapPointAll(world)) {
        engine::Object* o = hit.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        if (auto* events = o->getComponent<PointerEvents>(); events && events->enabled()) return o;
    }
    return nullptr;
}
}  // namespace

engine::Object* objectUnderPointer() {
    FrameHit& cached = frameHit();
    const engine::Vec2 pointer = engine::Input::mousePosition();
    // The position is part of the cache key, so a pointer moved within one frame gets a fresh
    // lookup.
    if (cached.frame != engine::Time::frameCount() || !(cached.pointer == pointer)) {
        cached.frame = engine::Time::frameCount();
        cached.pointer = pointer;
        engine::Object* o = lookUp();
        // A miss is cached too, as an empty handle.
        cached.object = o ? o->handle() : engine::Handle<engine::Object>{};
    }
    return cached.object.get();
}

void PointerEvents::dispatch(PointerEventType type) {
    if (PointerEvent.hasSubscribers()) PointerEvent.invoke(&object(), type);
}

void PointerEvents::update() {
    const bool down = engine::Input::getMouseButtonDown(0);
    const bool up = engine::Input::getMouseButtonUp(0);
    if (!down && !up) return;
    if (objectUnderPointer() != &object()) return;
    if (down) dispatch(PointerEventType::DOWN);
    // No earlier press is remembered, so a release here gives UP and CLICK even if the press began
    // elsewhere. A press and release within one frame give DOWN, UP, CLICK in that order.
    if (up) {
        dispatch(PointerEventType::UP);
        dispatch(PointerEventType::CLICK);
    }
}

}  // namespace KavoUtils::GameUtil
