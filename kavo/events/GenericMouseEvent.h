#pragma once
// What makes a 2D object clickable: receives the processor's events for its object, turns a
// quick second click into a double click where asked, and hands each event with a typed
// target to its subscribers.

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventType.h"

namespace KavoUtils::Events {

/// `T` is engine::Object (the object itself is the target) or a component type found on the
/// same object. Subscribers get (target, type); the target is null when the object has no T.
template <class T>
class GenericMouseEvent : public engine::Component, public IMouseEventSystem {
public:
    /// Seconds within which a second click counts as a double click.
    static constexpr float DOUBLE_CLICK_DELAY = 0.5f;
    using MouseDelegate = engine::Event<T*, MouseEventType>;

    /// Subscribers, called in subscription order.
    MouseDelegate MouseEvent;
    /// Whether clicks are turned into double clicks.
    bool hasDoubleClick = false;

    GenericMouseEvent() = default;
    /// A copy keeps the scene values, not the subscribers or the click memory.
    GenericMouseEvent(const GenericMouseEvent& other)
        : engine::Component(other), hasDoubleClick(other.hasDoubleClick) {}

    void RemoveAllListeners() { MouseEvent.clear(); }

    bool entered() const override { return _entered; }
    void setEntered(bool entered) override { _entered = entered; }
    bool canProces() const override { return _canProces && !isDestroyed(); }
    void setCanProces(bool canProces) { _canProces = canProces; }

    void dispatchMouse(MouseEventType type) override {
        if (!MouseEventProccessor::Instance().captureEvents() || !enabled()) return;
        if (type == MouseEventType::CLICK && hasDoubleClick) {
            const double now = engine::Time::time();
            // Game time advances in whole frames whose lengths do not add up to exactly 0.5 s,
            // so a second click on the frame that ends the delay is allowed half a frame.
            const double tolerance = 0.5 * engine::Time::deltaTime();
            if (!clickedOnce) {
                clickedOnce = true;
                lastClick = now;
            } else if (now - lastClick <= DOUBLE_CLICK_DELAY + tolerance) {
                // lastClick stays, so every further click inside the delay is a double click too.
                type = MouseEventType::DOUBLE_CLICK;
            } else {
                lastClick = now;
            }
        }
        if (MouseEvent.hasSubscribers() && !object().isDestroyed()) MouseEvent.invoke(target(), type);
    }

protected:
    void awake() override {
        MouseEventProccessor::Instance();
        if (engine::Collider2D* c = object().template getComponent<engine::Collider2D>())
            spriteCollider = c->handle<engine::Collider2D>();
        else
            engine::Console::warning("2D Collider not found(" + object().name() + ")!", &object());
        if constexpr (std::is_same_v<T, engine::Object>)
            actualTarget = object().handle();
        else if (T* t = object().template getComponent<T>())
            actualTarget = t->template handle<T>();
    }
    void onDestroy() override { _canProces = false; }

    T* target() const { return actualTarget.get(); }

    engine::Handle<engine::Collider2D> spriteCollider;
    engine::Handle<T> actualTarget;
    /// Game time of the last click delivered as CLICK.
    double lastClick = 0;
    bool clickedOnce = false;

private:
    bool _entered = false;
    bool _canProces = true;
};

}  // namespace KavoUtils::Events
