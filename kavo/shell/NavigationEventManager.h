#pragma once
// The scene object that ties the navigation events to the scene's life and hosts the
// Navigator's routines.

#include "engine/core/Component.h"

namespace KavoUtils::Interface::Navigation {

class NavigationEventManager : public engine::Component {
public:
    /// The most recently created manager; empty once it is destroyed.
    static engine::Handle<NavigationEventManager> Instance;

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace KavoUtils::Interface::Navigation
