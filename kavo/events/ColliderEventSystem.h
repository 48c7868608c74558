#pragma once
// Trigger and collision contacts of one object as subscribable events.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ContactListener.h"

namespace engine {
class Collider2D;
}

namespace KavoUtils::Events {

class ColliderEventSystem : public engine::Component, public engine::ContactListener {
public:
    /// (this component, the other collider). The collider pointer is transient: valid during the call.
    using ColliderDelegate = engine::Event<ColliderEventSystem&, engine::Collider2D*>;
    ColliderDelegate TriggerEntered;
    ColliderDelegate TriggerExited;
    ColliderDelegate ColliderEntered;
    ColliderDelegate ColliderExited;

    ColliderEventSystem() = default;
    /// Copies carry no subscribers.
    ColliderEventSystem(const ColliderEventSystem& other) : engine::Component(other) {}

    void onTriggerEnter2D(const engine::Collision2D& c) override { raise(TriggerEntered, c); }
    void onTriggerExit2D(const engine::Collision2D& c) override { raise(TriggerExited, c); }
    void onCollisionEnter2D(const engine::Collision2D& c) override { raise(ColliderEntered, c); }
    void onCollisionExit2D(const engine::Collision2D& c) override { raise(ColliderExited, c); }

private:
    void raise(ColliderDelegate& event, const engine::Collision2D& c) {
        if (event.hasSubscribers()) event.invoke(*this, c.otherCollider.get());
    }
};

}  // namespace KavoUtils::Events
