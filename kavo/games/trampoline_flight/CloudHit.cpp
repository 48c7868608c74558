/*
 * Passes triggers on to FlyUp::hitCloud, holding back the arrows named left and right, since
 * hitCloud takes any name it does not know for the storm.
 */
#include "kavo/games/trampoline_flight/CloudHit.h"

#include "engine/core/Object.h"
#include "kavo/games/trampoline_flight/FlyUp.h"

namespace KavoUtils::Games::TrampolineFlight {

void CloudHit::onTriggerEnter2D(const engine::Collision2D& contact) {
    engine::Object* other = contact.otherObject.get();
    FlyUp* game = mainReference.get();
    if (!other || !game) return;
    if (other->name() == "left" || other->name() == "right") return;
    game->hitCloud(other);
}

}  // namespace KavoUtils::Games::TrampolineFlight
