/*
 * Answers for one tile whether others still lie on it and which picture it shows, and switches its
 * selection tint.
 */
#include "kavo/games/mahjong_pairs/MahjongPiece.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::MahjongPairs {

bool MahjongPiece::isCovered() const {
    // Tiles that are gone or inactive don't count, so `covering` needs no editing when a pair
    // vanishes.
    for (const auto& other : covering)
        if (const MahjongPiece* piece = other.get(); piece && piece->object().activeSelf()) return true;
    return false;
}

void MahjongPiece::setHighlight(bool on) {
    if (engine::SpriteRenderer* face = effect.get()) {
        face->effects.rgbTintEnabled = on;
        face->effects.rgbTint = {0.16f, 0.1f, -0.22f, 1};
    }
}

int MahjongPiece::picture() const {
    const KavoUtils::Visual::ObjectSequence* frames = character.get();
    return frames ? static_cast<int>(frames->CurrentChildIndex()) : -1;
}

}  // namespace KavoUtils::Games::MahjongPairs
