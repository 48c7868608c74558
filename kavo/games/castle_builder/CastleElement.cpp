/*
 * Decides what a cell accepts and what it shows. A successful fill() marks the cell and runs
 * refresh(), which finds neighbours of the same type through the grid and marks them filled too;
 * those partners draw themselves in their own update(). The state flags are raised here but not
 * lowered, so a cell starts over only as a fresh copy. Without the picture and grid found by
 * awake(), drawing and neighbour lookups do nothing.
 */
#include "kavo/games/castle_builder/CastleElement.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/gameutil/GridRep.h"

namespace KavoUtils::Games::CastleBuilder {

using Type = CastleElement::ElementType;

// CastleLevel::countCells divides by this result, so it must not be 0 for any type.
int CastleElement::cellsOf(ElementType t) {
    switch (t) {
        case Type::FLAT_TRIANGLE:
        case Type::DOME:
        case Type::RECT_DOUBLE:
            return 2;
        case Type::RECT_TRIPLE:
            return 3;
        default:
            return 1;
    }
}

// The state flags are left to their initializers, so a copy of a played cell starts unfilled.
CastleElement::CastleElement(const CastleElement& other)
    : engine::Component(other),
      sprites(other.sprites),
      elementGroupID(other.elementGroupID),
      type(other.type),
      cellSize(other.cellSize) {}

void CastleElement::awake() {
    sRenderer = {};
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::Object* child = object().child(i);
        if (child && child->name() == "picture")
            if (auto* r = child->getComponent<engine::SpriteRenderer>())
                sRenderer = r->handle<engine::SpriteRenderer>();
    }
    grid = {};
    if (engine::Object* row = object().parent())
        if (engine::Object* board = row->parent())
            if (auto* g = board->getComponent<KavoUtils::GameUtil::GridRep>())
                grid = g->handle<KavoUtils::GameUtil::GridRep>();
}

KavoUtils::GameUtil::GridPoint CastleElement::position() const {
    if (auto* g = grid.get()) return g->getPositionOfDirectChild(&object());
    return {-1, -1};
}

CastleElement* CastleElement::cellAt(int x, int y) const {
    auto* g = grid.get();
    if (!g) return nullptr;
    engine::Object* o = g->getChild({x, y}).get();
    return o ? o->getComponent<CastleElement>() : nullptr;
}

bool CastleElement::fill(ElementType fillType) {
    if (filled) return false;
    // A plain block on a double or triple cell is the one mismatch let through. The override is
    // set before refresh(), which then returns early, so only this cell is filled and its partners
    // stay open.
    if (fillType != type) {
        if (fillType != Type::RECT || (type != Type::RECT_DOUBLE && type != Type::RECT_TRIPLE)) return false;
        overrideTypeSwitch = true;
    }
    filled = true;
    refresh();
    return true;
}

void CastleElement::clearPicture() {
    pictureCleared_ = true;
    if (auto* r = sRenderer.get()) r->clearSprite();
}

void CastleElement::show(int spriteIndex, int cells) {
    auto* r = sRenderer.get();
    if (!r || spriteIndex < 0 || spriteIndex >= static_cast<int>(sprites.size())) return;
    r->setSprite(sprites[static_cast<std::size_t>(spriteIndex)]);
    // With cellSize 1, two cells give a width of 2 and a shift of 0.5; three cells give 3 and a
    // shift of 1.
    r->size = {cellSize * static_cast<float>(cells), cellSize};
    // A wide picture starts at this cell and covers its partners to the right.
    r->object().transform().setLocalPosition({cellSize * static_cast<float>(cells - 1) / 2, 0, 0});
}

// A cell filled by its partner did not go through fill(), so it gets its picture here.
void CastleElement::update() {
    if (filled) refresh();
}

void CastleElement::refresh() {
    if (!filled) return;
    if (overrideTypeSwitch) {
        show(static_cast<int>(Type::RECT), 1);
        return;
    }
    const KavoUtils::GameUtil::GridPoint p = position();
    switch (type) {
        case Type::FLAT_TRIANGLE:
        case Type::DOME:
            // x is the row and y the place in it. The left cell keeps the wide picture: a drop at
            // y 3 with a match at y 2 clears cell 3 and fills cell 2; a drop at y 2 with no match
            // at y 1 clears and fills cell 3.
            if (CastleElement* left = cellAt(p.x, p.y - 1); left && left->type == type) {
                left->filled = true;
                clearPicture();
            } else if (CastleElement* right = cellAt(p.x, p.y + 1); right && right->type == type) {
                right->clearPicture();
                right->filled = true;
            }
            break;
        case Type::RECT_DOUBLE: {
            CastleElement* left = cellAt(p.x, p.y - 1);
            // The left neighbour is preferred, then the right. Both cells end up as plain blocks
            // instead of sharing one wide picture.
            CastleElement* partner = left && left->type == type ? left : cellAt(p.x, p.y + 1);
            if (partner && partner->type == type) {
                partner->filled = true;
                partner->overrideTypeSwitch = true;
            }
            overrideTypeSwitch = true;
            break;
        }
        case Type::RECT_TRIPLE:
            // Tries the windows that hold this cell as middle, first and last: for y 4 these are 3
            // to 5, 4 to 6 and 2 to 4. Type and elementGroupID must match in all three cells, so a
            // touching block of another group is left alone.
            for (int first : {p.y - 1, p.y, p.y - 2}) {
                CastleElement* cells[3] = {cellAt(p.x, first), cellAt(p.x, first + 1),
                                           cellAt(p.x, first + 2)};
                bool whole = true;
                for (CastleElement* c : cells)
                    whole = whole && c && c->type == type && c->elementGroupID == elementGroupID;
                if (!whole) continue;
                for (CastleElement* c : cells) {
                    c->filled = true;
                    c->overrideTypeSwitch = true;
                }
            }
            break;
        default:
            break;
    }
    if (overrideTypeSwitch)
        show(static_cast<int>(Type::RECT), 1);
    else if (!pictureCleared_)
        show(static_cast<int>(type), cellsOf(type));
}

}  // namespace KavoUtils::Games::CastleBuilder
