/*
 * Tests whether two pipe openings meet, by comparing their bounding rectangles.
 */
#include "kavo/games/pipe_connecting/Pipe.h"

#include "engine/physics/BoxCollider2D.h"

namespace KavoUtils::Games::PipeConnecting {

bool touches(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b) {
    if (!a || !b) return false;
    const engine::Rect ra = a->bounds(), rb = b->bounds();
    // Ranges that only share an edge count: x 0 to 2 and x 2 to 3 touch, since 2 <= 2.
    return ra.x <= rb.x + rb.w && rb.x <= ra.x + ra.w && ra.y <= rb.y + rb.h && rb.y <= ra.y + ra.h;
}

}  // namespace KavoUtils::Games::PipeConnecting
