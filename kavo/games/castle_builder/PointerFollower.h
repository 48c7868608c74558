#pragma once
// Keeps its object under the pointer: the shape a child carries to the castle.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace KavoUtils::Games::CastleBuilder {

class PointerFollower : public engine::Component {
public:
    /// Where the pointer is, in world units.
    static engine::Vec2 pointerInWorld();

protected:
    void start() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};

}  // namespace KavoUtils::Games::CastleBuilder
