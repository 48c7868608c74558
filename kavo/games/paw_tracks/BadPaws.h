#pragma once
// The holder of a tracking game's wrong prints: when it is made, each print gets the look of
// one of the other animals (never the same as the print before it) and a turn of its own.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::Games::PawsGame {

class BadPaws : public engine::Component {
public:
    /// Every print under the holder; look 0 is the followed animal's, 1 ... 5 the others'.
    std::vector<engine::Handle<KavoUtils::Visual::ObjectSequence>> allBadPaws;
    KavoUtils::GameUtil::Randomizer badPawRandom =
        KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(1, 5, false);
    /// Whole degrees about z.
    KavoUtils::GameUtil::Randomizer rotationRandom =
        KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(10, 270, false);

    BadPaws() = default;
    BadPaws(const BadPaws& other) : engine::Component(other) {}

    /// Collects the prints and deals their looks and turns.
    void dealPrints();

protected:
    void awake() override;
};

}  // namespace KavoUtils::Games::PawsGame
