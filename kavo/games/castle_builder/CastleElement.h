#pragma once
// One cell of a castle plan. The cell knows the shape that belongs in it; once filled it shows
// that shape, and a shape spanning two or three cells fills its partner cells with it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/gameutil/GridPoint.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GridRep;
}

namespace KavoUtils::Games::CastleBuilder {

class CastleElement : public engine::Component {
public:
    enum class ElementType : int {
        EMPTY = 0,
        RECT = 1,
        RECT_CRICLE = 2,
        TRIANGLE = 3,
        FLAT_TRIANGLE = 4,
        PACMAN = 5,
        DOME = 6,
        RECT_DOUBLE = 7,
        RECT_TRIPLE = 8,
    };
    static constexpr int kTypeCount = 9;
    /// How many neighbouring cells of a row one shape of `type` covers.
    static int cellsOf(ElementType type);

    // Scene values
    /// The picture of a filled cell of each type, indexed by type; entry 1 is the plain block.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    /// The three cells of one triple block share it.
    int elementGroupID = 0;
    ElementType type = ElementType::EMPTY;
    /// Side of a cell in world units: a two-cell picture is drawn twice as wide.
    float cellSize = 1;

    // State
    bool filled = false;
    /// The cell's picture; found on the child "picture".
    engine::Handle<engine::SpriteRenderer> sRenderer;
    /// The cell grid, on the cell's grandparent.
    engine::Handle<KavoUtils::GameUtil::GridRep> grid;
    /// Shows the plain block instead of its type's picture.
    bool overrideTypeSwitch = false;

    CastleElement() = default;
    /// A copy keeps the scene values; its picture and grid are its own, found when it wakes.
    CastleElement(const CastleElement& other);

    /// Fills the cell with `fillType`; false when it is already filled or the shape does not
    /// belong here. A plain block is accepted on one cell of a double or triple block.
    bool fill(ElementType fillType);
    /// What a filled cell shows, run every frame (and at once by fill).
    void refresh();
    /// Takes the picture away: the partner cell draws the whole shape.
    void clearPicture();
    bool pictureCleared() const { return pictureCleared_; }
    KavoUtils::GameUtil::GridPoint position() const;

protected:
    void awake() override;
    void update() override;

private:
    CastleElement* cellAt(int x, int y) const;
    void show(int spriteIndex, int cells);
    bool pictureCleared_ = false;
};

}  // namespace KavoUtils::Games::CastleBuilder
