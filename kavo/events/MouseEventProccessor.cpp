/*
 * Turns the pointer position of a frame into typed events for the object drawn on top beneath it.
 * update picks the position and passes it to CheckPosition, which hit-tests through the main
 * camera, sends button events and then, when move events are on, compares the receiver found with
 * lastHit to choose enter, over or exit. Hits are ranked by collider, receiver, renderer, sorting
 * layer and sorting order, and dispatchOnObject delivers to the receivers of the winning object.
 * lastHit and the receivers' entered flags carry the hover state from frame to frame, so they have
 * to change together.
 */
#include "kavo/events/MouseEventProccessor.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/StringUtils.h"
#include "kavo/events/MouseState.h"

namespace KavoUtils::Events {

const char* toString(MouseEventType type) {
    switch (type) {
        case MouseEventType::CLICK:
            return "CLICK";
        case MouseEventType::DOUBLE_CLICK:
            return "DOUBLE_CLICK";
        case MouseEventType::OVER:
            return "OVER";
        case MouseEventType::ENTER:
            return "ENTER";
        case MouseEventType::DOWN:
            return "DOWN";
        case MouseEventType::PRESSED:
            return "PRESSED";
        case MouseEventType::UP:
            return "UP";
        case MouseEventType::EXIT:
            return "EXIT";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "?";
}

namespace {
engine::Handle<MouseEventProccessor> g_instance;

// The interface does not derive from Component, so the component is found by a cross-cast at run
// time; a receiver that is not a component gives null, which dispatchOnObject ignores.
engine::Object* objectOf(IMouseEventSystem* receiver) {
    auto* c = dynamic_cast<engine::Component*>(receiver);
    return c ? &c->object() : nullptr;
}

/// Where only fingers point, frames without a touch carry no pointer at all.
bool touchOnlyPlatform() {
    return engine::Application::platform() == "Android";
}
}  // namespace

MouseEventProccessor& MouseEventProccessor::Instance() {
    if (MouseEventProccessor* p = g_instance.get()) return *p;
    return createInstance();
}

MouseEventProccessor& MouseEventProccessor::createInstance() {
    engine::Object* o = engine::Object::create("MOUSE_EVENT_PROCCESSOR");
    auto& p = o->addComponent<MouseEventProccessor>();
    g_instance = p.handle<MouseEventProccessor>();
    return p;
}

bool MouseEventProccessor::exists() {
    return g_instance.valid();
}

void MouseEventProccessor::onDestroy() {
    // An older processor destroyed after a newer one took over must not clear the newer one's
    // handle.
    if (g_instance.get() == this || !g_instance) g_instance.reset();
}

// While this is off, update returns before it touches lastHit, so no EXIT is sent and the
// component last hovered stays entered until frames are processed again.
void MouseEventProccessor::setCaptureEvents(bool capture) {
    engine::Console::log(std::string("Setting captureEvents to: ") + (capture ? "True" : "False"));
    _captureEvents = capture;
}

void MouseEventProccessor::setMouseEventFilter(MouseEventFilterDelegate filter) {
    if (filter) engine::Console::warning("Adding mouse event filter, make sure to un-set this when done!");
    _MouseEventFilter = std::move(filter);
}

void MouseEventProccessor::update() {
    if (!_captureEvents) return;
    // A sorting layer name without a number makes the ranking throw; caught here, it costs the
    // rest of this frame's events and is logged, and the next frame tries again.
    try {
        if (engine::Input::touchCount() > 0) {
            // The engine's mouse follows the first finger, so the mouse state describes the touch.
            const engine::Vec3 at = Common::KAVOCam::Instance ? Common::KAVOCam::Instance->mousePosition()
                                                              : MouseState::CreateFromInput().Position;
            CheckPosition(at);
        } else if (!touchOnlyPlatform()) {
            // A desktop mouse points in every frame, touch or not.
            CheckPosition(MouseState::CreateFromInput().Position);
        }
    } catch (const std::exception& e) {
        engine::Console::error(e.what(), &object());
    }
}

std::optional<MouseHit> MouseEventProccessor::hitTest(engine::Vec3 position) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    // The main camera is orthographic: its ray through the point runs along the view axis, so
    // in 2D it is the point itself with no direction.
    const engine::Vec2 origin = cam->screenToWorld(position.xy());
    MouseHit hit = getHit(origin, {0, 0});
    if (!checkHit(hit)) return std::nullopt;
    return hit;
}

void MouseEventProccessor::CheckPosition(engine::Vec3 position, const std::optional<engine::Touch>& touch) {
    const MouseState state = touch ? MouseState::CreateFromTouch(*touch) : MouseState::CreateFromInput();
    bool buttonEventSent = false;
    if (state.Button0Down) {
        if (auto hit = hitTest(position)) {
            dispatchOnObject(hit->object.get(), MouseEventType::DOWN);
            buttonEventSent = true;
        }
    }
    if (state.Button0Up) {
        // The point is tested anew for each stage, so objects that handlers of an earlier event
        // moved or destroyed are taken into account.
        if (auto hit = hitTest(position)) {
            dispatchOnObject(hit->object.get(), MouseEventType::UP);
            // CLICK needs no matching DOWN: a button pressed elsewhere and released here still
            // gives UP and then CLICK.
            dispatchOnObject(hit->object.get(), MouseEventType::CLICK);
            buttonEventSent = true;
        }
    }
    if (!captureMouseMouveEvents) return;
    // A touch that begins sets Button0Pressed together with Button0Down, so without the flag
    // PRESSED would follow DOWN in the same frame.
    if (state.Button0Pressed && !buttonEventSent) {
        if (auto hit = hitTest(position)) dispatchOnObject(hit->object.get(), MouseEventType::PRESSED);
    }

    auto hit = hitTest(position);
    IMouseEventSystem* current = nullptr;
    if (hit)
        if (engine::Object* o = hit->object.get()) current = o->getComponent<IMouseEventSystem>();
    if (current) {
        IMouseEventSystem* previous = lastHit.get();
        // EXIT goes out before ENTER, and lastHit still names the old receiver meanwhile. One that
        // can no longer process is dropped without an event. Either way the comparison below sees
        // a different receiver and chooses ENTER.
        if (previous && previous != current) {
            if (previous->canProces()) {
                previous->setEntered(false);
                dispatchOnObject(objectOf(previous), MouseEventType::EXIT);
            } else {
                lastHit.reset();
            }
        }
        MouseEventType type = MouseEventType::OVER;
        if (current != lastHit.get()) {
            lastHit = dynamic_cast<engine::Component*>(current)->handle<IMouseEventSystem>();
            current->setEntered(true);
            type = MouseEventType::ENTER;
        }
        dispatchOnObject(objectOf(current), type);
        return;
    }
    // No receiver lies under the pointer: the previous one, if it still lives and can process,
    // gets a single EXIT, since lastHit is emptied right after.
    if (IMouseEventSystem* previous = lastHit.get()) {
        if (previous->canProces()) {
            previous->setEntered(false);
            previous->dispatchMouse(MouseEventType::EXIT);
        }
    }
    lastHit.reset();
}

void MouseEventProccessor::dispatchOnObject(engine::Object* target, MouseEventType type) {
    if (!target || target->isDestroyed()) return;
    // Handlers may add or destroy components; deliver to those present now, while they live.
    std::vector<engine::Handle<IMouseEventSystem>> receivers;
    for (IMouseEventSystem* r : target->getComponents<IMouseEventSystem>())
        receivers.push_back(dynamic_cast<engine::Component*>(r)->handle<IMouseEventSystem>());
    for (const auto& h : receivers) {
        IMouseEventSystem* r = h.get();
        if (!r) continue;
        auto* component = dynamic_cast<engine::Component*>(r);
        if (_MouseEventFilter && !_MouseEventFilter(component)) continue;
        if (r->canProces() && component && component->enabled()) r->dispatchMouse(type);
    }
}

MouseHit MouseEventProccessor::getHit(engine::Vec2 origin, engine::Vec2 direction) {
    std::vector<MouseHit> hits;
    if (direction.length() < 1e-6f) {
        for (const auto& h : engine::Physics2D::overlapPointAll(origin))
            hits.push_back({h.collider, h.object});
    } else {
        for (const auto& h : engine::Physics2D::raycastAll(origin, direction))
            hits.push_back({h.collider, h.object});
    }
    if (hits.empty()) return {};
    // The engine lists front to back; reversed, hits that the rule ranks equal keep the
    // engine's own order, and the last one is the one drawn on top.
    std::reverse(hits.begin(), hits.end());
    // Say the engine lists A before B. With equal rank the reversed list B, A stays as it is and A
    // wins; if they differ only in sorting order, 2 for A and 5 for B, the sort gives A, B and B
    // wins.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const MouseHit& a, const MouseHit& b) { return compareRenderOrder(a, b) < 0; });
    return hits.back();
}

int MouseEventProccessor::compareRenderOrder(const MouseHit& hit1, const MouseHit& hit2) {
    const bool c1 = hit1.hasCollider(), c2 = hit2.hasCollider();
    if (!c1 || !c2) return (!c1 && !c2) ? 0 : (!c1 ? -1 : 1);
    engine::Object& o1 = hit1.collider->object();
    engine::Object& o2 = hit2.collider->object();

    const bool m1 = o1.getComponent<IMouseEventSystem>() != nullptr;
    const bool m2 = o2.getComponent<IMouseEventSystem>() != nullptr;
    // Two objects without receivers rank equal whatever their renderers, so their layer names are
    // not parsed and cannot throw.
    if (!m1 && !m2) return 0;
    if (m1 != m2) return m1 ? 1 : -1;

    const engine::RenderComponent* r1 = o1.getComponent<engine::RenderComponent>();
    const engine::RenderComponent* r2 = o2.getComponent<engine::RenderComponent>();
    if (!r1 && !r2) return 0;
    if (!r1 || !r2) return !r1 ? -1 : 1;

    // The digits carry no sign, so parsed layers start at 0 and "Default" at -1 lies beneath them
    // all: "Layer2" beats "Default" whatever the sorting orders.
    auto layerValue = [](const std::string& name) { return name == "Default" ? -1 : getIntFromEnd(name); };
    const int l1 = layerValue(r1->sortingLayerName), l2 = layerValue(r2->sortingLayerName);
    if (l1 != l2) return l1 < l2 ? -1 : 1;
    if (r1->sortingOrder == r2->sortingOrder) return 0;
    return r1->sortingOrder < r2->sortingOrder ? -1 : 1;
}

int MouseEventProccessor::getIntFromEnd(const std::string& sortingLayerName) {
    std::size_t start = 0;
    while (start < sortingLayerName.size() && !Common::StringUtils::isInt(sortingLayerName[start])) ++start;
    std::size_t end = start;
    while (end < sortingLayerName.size() && Common::StringUtils::isInt(sortingLayerName[end])) ++end;
    int value = 0;
    const auto [ptr, ec] =
        std::from_chars(sortingLayerName.data() + start, sortingLayerName.data() + end, value);
    // "L3x45" gives start 1 and end 2, hence 3. A name without digits leaves start equal to end,
    // and a run too large for int makes from_chars report an error; both throw.
    if (start == end || ec != std::errc())
        throw std::invalid_argument("Wrong sortingLayerName format: " + sortingLayerName);
    return value;
}

bool MouseEventProccessor::checkHit(const MouseHit& hit) {
    engine::Collider2D* c = hit.collider.get();
    return c && c->object().activeInHierarchy();
}

}  // namespace KavoUtils::Events
