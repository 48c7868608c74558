/*
 * Publishes the newest manager through Instance and resets the navigation events when a manager is
 * destroyed, which drops the old scene's subscribers.
 */
#include "kavo/shell/NavigationEventManager.h"

#include "kavo/shell/NavigationEventSystem.h"

namespace KavoUtils::Interface::Navigation {

engine::Handle<NavigationEventManager> NavigationEventManager::Instance;

void NavigationEventManager::awake() { Instance = handle<NavigationEventManager>(); }

void NavigationEventManager::onDestroy() { Events::NavigationEventSystem::reset(); }

}  // namespace KavoUtils::Interface::Navigation
