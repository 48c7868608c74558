/*
 * Hands the object that entered the trigger to the game script, and drops the contact when either
 * of the two is gone.
 */
#include "kavo/games/garbage_lifter/CollisionCheck.h"

#include "engine/core/Object.h"
#include "kavo/games/garbage_lifter/MainGarbagLifter.h"

namespace KavoUtils::Games::GarbageLifter {

void CollisionCheck::onTriggerEnter2D(const engine::Collision2D& contact) {
    MainGarbagLifter* game = mainScript.get();
    engine::Object* other = contact.otherObject.get();
    if (game && other) game->hitSomething(other);
}

}  // namespace KavoUtils::Games::GarbageLifter
