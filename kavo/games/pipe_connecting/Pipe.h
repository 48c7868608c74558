#pragma once
// One pipe shape of a board cell: its two openings, and which of them the water enters by.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/gameutil/GridPoint.h"

namespace engine {
class BoxCollider2D;
}

namespace KavoUtils::Games::PipeConnecting {

class Pipe : public engine::Component {
public:
    /// The openings 0 and 1 (scene values).
    std::array<engine::Handle<engine::BoxCollider2D>, 2> colliders;
    /// The cell's place on the board (scene value; the rules do not read it).
    KavoUtils::GameUtil::GridPoint position;
    /// The opening the water enters by, 0 or 1; -1 while no water reaches it.
    std::int32_t inputIndex = -1;
};

/// Whether two colliders' axis-aligned bounds overlap, edges included; false for a missing one.
bool touches(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b);

}  // namespace KavoUtils::Games::PipeConnecting
