/*
 * Holds the one current event system and replaces it whenever its manager goes away with a scene.
 * getInstance() supplies both system and manager on demand, so callers should ask for it again
 * after a scene change and not keep the pointer.
 */
#include "kavo/shell/NavigationEventSystem.h"

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "kavo/shell/NavigationEventManager.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface::Events {

namespace {
std::shared_ptr<NavigationEventSystem>& current() {
    static std::shared_ptr<NavigationEventSystem> system;
    static const engine::ProcessState::Registrar registrar{"NavigationEventSystem",
                                                           &NavigationEventSystem::reset};
    return system;
}
}  // namespace

std::shared_ptr<NavigationEventSystem> NavigationEventSystem::getInstance() {
    auto& system = current();
    if (!system) system = std::make_shared<NavigationEventSystem>();
    system->checkOrCreateManager();
    return system;
}

void NavigationEventSystem::reset() {
    // Someone may still hold the old system through a shared pointer; emptied like this, it no
    // longer reaches any earlier subscriber.
    if (auto& system = current()) {
        system->NavigationStartEvent.clear();
        system->NavigationCompleteEvent.clear();
        system->manager.reset();
    }
    current() = std::make_shared<NavigationEventSystem>();
}

void NavigationEventSystem::checkOrCreateManager() {
    if (manager) return;
    engine::Object* o = engine::Object::create("NAVIGATION_EVENT_MANAGER");
    manager =
        o->addComponent<Navigation::NavigationEventManager>().handle<Navigation::NavigationEventManager>();
}

void NavigationEventSystem::dispatchNavivigationStartEvent(const NavigationParamsPtr& param) {
    // Called for its side effect: after a reset() the Navigator is not yet subscribed to the new
    // system, and the request would go unheard.
    Navigation::Navigator::getInstance();
    NavigationStartEvent.invoke(param);
}

void NavigationEventSystem::dispatchNavivigationCompleteEvent(const NavigationParamsPtr& param) {
    NavigationCompleteEvent.invoke(param);
}

}  // namespace KavoUtils::Interface::Events
