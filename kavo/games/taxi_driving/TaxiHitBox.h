#pragma once
// On the taxi: passes what its hit box meets to the game.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::TaxiDriving {

class CarGame;

class TaxiHitBox : public engine::Component, public engine::ContactListener {
public:
    engine::Handle<CarGame> mainReference;
    void onTriggerEnter2D(const engine::Collision2D& contact) override;
};

}  // namespace KavoUtils::Games::TaxiDriving
