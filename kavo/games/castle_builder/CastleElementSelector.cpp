/*
 * Collects the panel's counter and shape handles into two parallel lists, which CastleLevel reads
 * by slot number.
 */
#include "kavo/games/castle_builder/CastleElementSelector.h"

#include "engine/core/Object.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::CastleBuilder {

using KavoUtils::Visual::ObjectSequence;

void CastleElementSelector::readSlots() {
    numbers.clear();
    forme.clear();
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::Object* slot = object().child(i);
        if (!slot || slot->childCount() < 2) continue;
        auto* number = slot->child(0)->getComponent<ObjectSequence>();
        auto* shape = slot->child(1)->getComponent<ObjectSequence>();
        // Both lists grow together or not at all, so index i means the same slot in each; a
        // skipped child uses up no index.
        if (!number || !shape) continue;
        numbers.push_back(number->handle<ObjectSequence>());
        forme.push_back(shape->handle<ObjectSequence>());
    }
}

}  // namespace KavoUtils::Games::CastleBuilder
