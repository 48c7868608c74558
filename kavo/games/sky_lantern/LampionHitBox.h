#pragma once
// On the lantern: passes every trigger it enters to the game found on "SCRIPT".

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::SkyLantern {

class LampionGame;

class LampionHitBox : public engine::Component, public engine::ContactListener {
public:
    engine::Handle<LampionGame> mainReference;
    void onTriggerEnter2D(const engine::Collision2D& contact) override;

protected:
    void start() override;
};

}  // namespace KavoUtils::Games::SkyLantern
