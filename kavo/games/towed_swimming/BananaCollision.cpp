/*
 * Hands each trigger contact to the game's hitSomething, which decides by name whether it counts;
 * if either object is gone, nothing happens.
 */
#include "kavo/games/towed_swimming/BananaCollision.h"

#include "engine/core/Object.h"
#include "kavo/games/towed_swimming/bananaSwimm.h"

namespace KavoUtils::Games::TowedSwimming {

void BananaCollision::onTriggerEnter2D(const engine::Collision2D& contact) {
    bananaSwimm* game = mainReference.get();
    engine::Object* other = contact.otherObject.get();
    if (game && other) game->hitSomething(other);
}

}  // namespace KavoUtils::Games::TowedSwimming
