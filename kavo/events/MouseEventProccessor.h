#pragma once
// The one pointer-event processor of a scene: each frame it finds the topmost interactive 2D
// object under the pointer by the render-order rule and sends typed events to its mouse-event
// components, with enter, over and exit tracking.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Collider2D;
class Object;
}  // namespace engine

namespace KavoUtils::Events {

/// Takes the receiving component (null when it is not a component); false suppresses delivery.
using MouseEventFilterDelegate = std::function<bool(engine::Component* receiver)>;

/// A 2D hit under the pointer; empty without a collider. Transient: read it in the frame.
struct MouseHit {
    engine::Handle<engine::Collider2D> collider;
    engine::Handle<engine::Object> object;
    bool hasCollider() const { return collider.valid(); }
};

class MouseEventProccessor : public engine::Component {
public:
    /// The processor of the current scene; makes one when there is none (never made, or gone
    /// with its scene).
    static MouseEventProccessor& Instance();
    /// Creates the object "MOUSE_EVENT_PROCCESSOR" in the active scene with a new processor.
    static MouseEventProccessor& createInstance();
    /// Whether a processor exists now (without making one).
    static bool exists();

    /// Whether held, enter, over and exit events are produced; screens that need them switch it on.
    bool captureMouseMouveEvents = false;

    /// The master switch (logged when written). Screens that cover the scene switch it off.
    bool captureEvents() const { return _captureEvents; }
    void setCaptureEvents(bool capture);

    const MouseEventFilterDelegate& MouseEventFilter() const { return _MouseEventFilter; }
    /// A non-empty filter is logged as a warning: it must be un-set when done.
    void setMouseEventFilter(MouseEventFilterDelegate filter);

    /// Processes one frame's pointer at `position` (window pixels), from `touch` when given,
    /// else from the mouse state.
    void CheckPosition(engine::Vec3 position, const std::optional<engine::Touch>& touch = std::nullopt);
    /// Delivers `type` to every mouse-event component of `target`, in component order, through
    /// the filter; only to enabled components that can process.
    void dispatchOnObject(engine::Object* target, MouseEventType type);
    /// The topmost hit of a 2D ray (a zero direction: everything at the origin), or an empty hit.
    static MouseHit getHit(engine::Vec2 origin, engine::Vec2 direction);
    /// The render-order rule: -1, 0 or 1. Raises std::invalid_argument for a sorting layer whose
    /// name (other than "Default") holds no number.
    static int compareRenderOrder(const MouseHit& hit1, const MouseHit& hit2);
    /// The first run of digits in a sorting layer's name ("Layer12" -> 12, "L3x45" -> 3); raises
    /// std::invalid_argument("Wrong sortingLayerName format: " + name) without one.
    static int getIntFromEnd(const std::string& sortingLayerName);
    /// A hit with a collider whose object is active in the hierarchy.
    static bool checkHit(const MouseHit& hit);

    /// The component the pointer was over in the last processed frame, or empty.
    engine::Handle<IMouseEventSystem> lastHit;

protected:
    void update() override;
    void onDestroy() override;

private:
    std::optional<MouseHit> hitTest(engine::Vec3 position) const;

    bool _captureEvents = true;
    MouseEventFilterDelegate _MouseEventFilter;
};

}  // namespace KavoUtils::Events
