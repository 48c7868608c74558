#pragma once
// Switches off every 2D collider of its object, so it takes no pointer events and no contacts.

#include "engine/core/Component.h"

namespace KavoUtils::Interface::Android {

class NoCollider : public engine::Component {
protected:
    void awake() override;
};

}  // namespace KavoUtils::Interface::Android
