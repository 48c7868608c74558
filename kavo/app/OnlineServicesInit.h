#pragma once
// Starts the platform's online services and reports once when they have settled.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace KavoUtils::Interface {

class OnlineServicesInit : public engine::Component {
public:
    /// Raised once: true when the services ended up initialised.
    engine::Event<bool> InitComplete;
    bool dispatched = false;

    engine::EventId subscribe(engine::Event<bool>::Handler handler) {
        return InitComplete.add(std::move(handler));
    }
    void unsubscribe(engine::EventId id) { InitComplete.remove(id); }

protected:
    void start() override;
    void update() override;
};

}  // namespace KavoUtils::Interface
