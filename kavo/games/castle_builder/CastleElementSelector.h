#pragma once
// The shape panel of a level: slot i shows a counter and a shape.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::Games::CastleBuilder {

class CastleElementSelector : public engine::Component {
public:
    /// Slot i's counter: child n shows the number n.
    std::vector<engine::Handle<KavoUtils::Visual::ObjectSequence>> numbers;
    /// Slot i's shape: child type - 1 shows that shape.
    std::vector<engine::Handle<KavoUtils::Visual::ObjectSequence>> forme;

    /// The slots are read from the panel's children when it wakes: each slot object holds its
    /// counter as child 0 and its shape as child 1.
    void readSlots();

protected:
    void awake() override { readSlots(); }
};

}  // namespace KavoUtils::Games::CastleBuilder
