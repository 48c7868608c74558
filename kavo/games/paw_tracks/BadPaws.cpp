/*
 * Gives each ObjectSequence under the holder a random look and turn on awake, and keeps their
 * handles in allBadPaws.
 */
#include "kavo/games/paw_tracks/BadPaws.h"

#include "engine/core/Object.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PawsGame {

void BadPaws::awake() {
    dealPrints();
}

void BadPaws::dealPrints() {
    // Emptied first, so dealing again does not list a print twice.
    allBadPaws.clear();
    for (auto* print : object().getComponentsInChildren<KavoUtils::Visual::ObjectSequence>(true)) {
        allBadPaws.push_back(print->handle<KavoUtils::Visual::ObjectSequence>());
        print->setCurrentChildIndex(badPawRandom.getRandom());
        print->object().transform().setLocalRotation(static_cast<float>(rotationRandom.getRandom()));
    }
}

}  // namespace KavoUtils::Games::PawsGame
