#pragma once
// On Bopsik's float: passes what its hit box meets to the game.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::TowedSwimming {

class bananaSwimm;

class BananaCollision : public engine::Component, public engine::ContactListener {
public:
    engine::Handle<bananaSwimm> mainReference;
    void onTriggerEnter2D(const engine::Collision2D& contact) override;
};

}  // namespace KavoUtils::Games::TowedSwimming
