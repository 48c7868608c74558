/*
 * Forwards trigger contacts to the taxi game, dropping a contact when either the game's or the
 * other object's handle yields null.
 */
#include "kavo/games/taxi_driving/TaxiHitBox.h"

#include "engine/core/Object.h"
#include "kavo/games/taxi_driving/CarGame.h"

namespace KavoUtils::Games::TaxiDriving {

void TaxiHitBox::onTriggerEnter2D(const engine::Collision2D& contact) {
    CarGame* game = mainReference.get();
    engine::Object* other = contact.otherObject.get();
    if (game && other) game->hitSomething(other);
}

}  // namespace KavoUtils::Games::TaxiDriving
