/*
 * Finds the LampionGame once, in start(), and passes contacts on unfiltered; hitSomething()
 * decides what counts.
 */
#include "kavo/games/sky_lantern/LampionHitBox.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/games/sky_lantern/LampionGame.h"

namespace KavoUtils::Games::SkyLantern {

void LampionHitBox::start() {
    if (engine::Object* script = engine::Object::find("SCRIPT"))
        if (auto* game = script->getComponent<LampionGame>()) mainReference = game->handle<LampionGame>();
    if (!mainReference) engine::Console::error("LampionHitBox: no LampionGame on \"SCRIPT\"", &object());
}

void LampionHitBox::onTriggerEnter2D(const engine::Collision2D& contact) {
    LampionGame* game = mainReference.get();
    engine::Object* other = contact.otherObject.get();
    // Both handles may come back empty: the game when start() found none, the other object when it
    // is already gone.
    if (game && other) game->hitSomething(other);
}

}  // namespace KavoUtils::Games::SkyLantern
