#pragma once
// Two partner tiles of a level; a pair is the same whichever tile comes first.

namespace KavoUtils::Games::MahjongPairs {

class MahjongPiece;

struct MahjongPair {
    const MahjongPiece* piece1 = nullptr;
    const MahjongPiece* piece2 = nullptr;

    bool operator==(const MahjongPair& other) const {
        return (piece1 == other.piece1 && piece2 == other.piece2) ||
               (piece1 == other.piece2 && piece2 == other.piece1);
    }
};

}  // namespace KavoUtils::Games::MahjongPairs
