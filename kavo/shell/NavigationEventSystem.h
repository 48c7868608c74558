#pragma once
// The current scene's navigation events: requests (start) and completions.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kavo/shell/NavigationEventParams.h"

namespace KavoUtils::Interface::Navigation {
class NavigationEventManager;
}

namespace KavoUtils::Interface::Events {

/// One per scene: dropped with the scene's NAVIGATION_EVENT_MANAGER, so subscribers in scenes
/// register anew in every scene and never need to unsubscribe.
class NavigationEventSystem {
public:
    using NavigationDelegate = engine::Event<NavigationParamsPtr>;

    /// The current event system, created when missing; makes sure the scene has its manager.
    static std::shared_ptr<NavigationEventSystem> getInstance();
    /// Clears both events and the manager, then makes a fresh system the current one.
    static void reset();

    /// Creates the scene's "NAVIGATION_EVENT_MANAGER" when it is missing or destroyed.
    void checkOrCreateManager();
    /// Subscribes the Navigator first, then raises NavigationStartEvent.
    void dispatchNavivigationStartEvent(const NavigationParamsPtr& param);
    void dispatchNavivigationCompleteEvent(const NavigationParamsPtr& param);

    NavigationDelegate NavigationStartEvent;
    NavigationDelegate NavigationCompleteEvent;
    engine::Handle<Navigation::NavigationEventManager> manager;
};

}  // namespace KavoUtils::Interface::Events
