#pragma once
// One tile of a mahjong heap: its picture, its partner, and the tiles lying on it. A tile takes
// presses only once nothing lies on it any more.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::Games::MahjongPairs {

class MahjongPiece : public engine::Component {
public:
    // Scene values
    /// The tile's face: its rgb tint lights a selected tile.
    engine::Handle<engine::SpriteRenderer> effect;
    /// Disabled until the tile is uncovered.
    engine::Handle<engine::BoxCollider2D> myCollider;
    /// The partner tile (linked both ways).
    engine::Handle<MahjongPiece> pair;
    /// The tiles lying on this one.
    std::vector<engine::Handle<MahjongPiece>> covering;
    /// The tiles beside this one (the rules do not read them).
    std::vector<engine::Handle<MahjongPiece>> blockers;
    /// The picture: one frame for each of the 26 pictures.
    engine::Handle<KavoUtils::Visual::ObjectSequence> character;

    // State
    /// The tile and its partner have their pictures.
    bool pairProcessed = false;
    /// The tile takes presses.
    bool eventProcessed = false;

    /// True while at least one tile of `covering` is still there (active).
    bool isCovered() const;
    /// Lights the tile (selected) or returns it to its own colours.
    void setHighlight(bool on);
    /// The picture the tile shows (0 ... 25).
    int picture() const;
};

}  // namespace KavoUtils::Games::MahjongPairs
