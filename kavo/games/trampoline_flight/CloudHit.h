#pragma once
// On Bopsik: the triggers he enters go to the flight, except the arrow buttons'.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::TrampolineFlight {

class FlyUp;

class CloudHit : public engine::Component, public engine::ContactListener {
public:
    engine::Handle<FlyUp> mainReference;

    void onTriggerEnter2D(const engine::Collision2D& contact) override;
};

}  // namespace KavoUtils::Games::TrampolineFlight
