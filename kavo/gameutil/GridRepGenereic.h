#pragma once
// A board read from a two-level hierarchy: the grid object's children are the rows, each row's
// children its cells. Answers where a cell is and what lies around it.

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kavo/gameutil/GridPoint.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::GameUtil {

/// `T1` is the cell class: engine::Object for plain objects, or a component class found on each
/// cell object. `T2` is the row type: made with its length, with `Length()` and an indexer that
/// gives an engine::Handle<T1>&. Cells are handles: a destroyed cell reads as none.
template <class T1, class T2>
class GridRepGenereic : public engine::Component {
public:
    using Cell = engine::Handle<T1>;

    /// The rows, top to bottom. Given in the scene (set while the object is inactive), or read
    /// from the hierarchy when the component is created.
    std::vector<T2> grid;
    std::optional<Randomizer> rowRandom;
    std::optional<Randomizer> cellRandom;

    int rows() const { return static_cast<int>(grid.size()); }
    int cols() const { return grid.empty() ? 0 : grid[0].Length(); }
    int Length() const { return rows(); }
    /// A whole row, read and written; throws std::out_of_range outside the grid.
    T2& operator[](int row) { return grid.at(static_cast<std::size_t>(checkRow(row))); }
    const T2& operator[](int row) const { return grid.at(static_cast<std::size_t>(checkRow(row))); }

    // ---- positions
    /// The cell at row x, column y, or none outside the grid.
    Cell getChild(const GridPoint& p) const {
        if (p.x < 0 || p.x >= rows()) return {};
        const T2& row = grid[static_cast<std::size_t>(p.x)];
        if (p.y < 0 || p.y >= row.Length()) return {};
        return row[p.y];
    }
    std::vector<Cell> getChildren(const std::vector<GridPoint>& positions) const {
        std::vector<Cell> out;
        out.reserve(positions.size());
        for (const GridPoint& p : positions) out.push_back(getChild(p));
        return out;
    }
    /// The first position holding `cell`, rows top to bottom, columns left to right; (-1,-1)
    /// when it is not in the grid.
    GridPoint getPositionOfDirectChild(const T1* cell) const {
        if (cell)
            for (int r = 0; r < rows(); ++r)
                for (int c = 0; c < cols() && c < grid[r].Length(); ++c)
                    if (grid[r][c].get() == cell) return {r, c};
        return {-1, -1};
    }
    bool Exists(const GridPoint& p) const {
        return p.x >= 0 && p.x <= rows() - 1 && p.y >= 0 && p.y <= cols() - 1;
    }
    bool Exists(const T1* cell) const {
        if (cell)
            for (const T2& row : grid)
                for (const Cell& c : row)
                    if (c.get() == cell) return true;
        return false;
    }

    bool hasAbove(const GridPoint& p) const { return p.x > 0; }
    bool hasBelow(const GridPoint& p) const { return p.x < rows() - 1; }
    bool hasToLeft(const GridPoint& p) const { return p.y > 0; }
    bool hasToRight(const GridPoint& p) const { return p.y < cols() - 1; }
    /// The same tests for a cell; throws std::invalid_argument("Not a child!") for one that is
    /// not in the grid.
    bool hasAbove(const T1* cell) const { return hasAbove(positionOfChild(cell)); }
    bool hasBelow(const T1* cell) const { return hasBelow(positionOfChild(cell)); }
    bool hasToLeft(const T1* cell) const { return hasToLeft(positionOfChild(cell)); }
    bool hasToRight(const T1* cell) const { return hasToRight(positionOfChild(cell)); }

    /// One step in a direction, without any bound test.
    GridPoint getPositionAbove(const GridPoint& p) const { return {p.x - 1, p.y}; }
    GridPoint getPositionBelow(const GridPoint& p) const { return {p.x + 1, p.y}; }
    GridPoint getPositionToLeft(const GridPoint& p) const { return {p.x, p.y - 1}; }
    GridPoint getPositionToRight(const GridPoint& p) const { return {p.x, p.y + 1}; }
    /// From a cell's position ((-1,-1) for a cell outside the grid).
    GridPoint getPositionAbove(const T1* cell) const {
        return getPositionAbove(getPositionOfDirectChild(cell));
    }
    GridPoint getPositionBelow(const T1* cell) const {
        return getPositionBelow(getPositionOfDirectChild(cell));
    }
    GridPoint getPositionToLeft(const T1* cell) const {
        return getPositionToLeft(getPositionOfDirectChild(cell));
    }
    GridPoint getPositionToRight(const T1* cell) const {
        return getPositionToRight(getPositionOfDirectChild(cell));
    }

    /// The neighbouring cell, none at the edge.
    Cell getAbove(const GridPoint& p) const { return hasAbove(p) ? getChild(getPositionAbove(p)) : Cell{}; }
    Cell getBelow(const GridPoint& p) const { return hasBelow(p) ? getChild(getPositionBelow(p)) : Cell{}; }
    Cell getToLeft(const GridPoint& p) const {
        return hasToLeft(p) ? getChild(getPositionToLeft(p)) : Cell{};
    }
    Cell getToRight(const GridPoint& p) const {
        return hasToRight(p) ? getChild(getPositionToRight(p)) : Cell{};
    }
    /// For a cell; throws std::invalid_argument("Not a child!") for one outside the grid.
    Cell getAbove(const T1* cell) const { return getAbove(positionOfChild(cell)); }
    Cell getBelow(const T1* cell) const { return getBelow(positionOfChild(cell)); }
    Cell getToLeft(const T1* cell) const { return getToLeft(positionOfChild(cell)); }
    Cell getToRight(const T1* cell) const { return getToRight(positionOfChild(cell)); }

    /// Positions around `p` that lie inside the grid, in a fixed order: with diagonals above,
    /// above-left, above-right, below, below-left, below-right, left, right; without them
    /// above, below, left, right.
    std::vector<GridPoint> getNeighbors(const GridPoint& p, bool includeDiagonal) const {
        std::vector<GridPoint> out;
        auto add = [&](bool ok, GridPoint q) {
            if (ok && Exists(q)) out.push_back(q);
        };
        const bool up = hasAbove(p), down = hasBelow(p), left = hasToLeft(p), right = hasToRight(p);
        if (includeDiagonal) {
            add(up, {p.x - 1, p.y});
            add(up && left, {p.x - 1, p.y - 1});
            add(up && right, {p.x - 1, p.y + 1});
            add(down, {p.x + 1, p.y});
            add(down && left, {p.x + 1, p.y - 1});
            add(down && right, {p.x + 1, p.y + 1});
        } else {
            add(up, {p.x - 1, p.y});
            add(down, {p.x + 1, p.y});
        }
        add(left, {p.x, p.y - 1});
        add(right, {p.x, p.y + 1});
        return out;
    }
    /// Orthogonal neighbours only.
    bool isNeighbor(const GridPoint& a, const GridPoint& b) const {
        for (const GridPoint& n : getNeighbors(a, false))
            if (n == b) return true;
        return false;
    }
    /// A random position; two in a row never share their row (with two rows or more) nor their
    /// column (with two columns or more). A grid of one row or column always gives index 0 there.
    GridPoint getRandomPoint() {
        if (!rowRandom || !cellRandom) createRandomizers();
        const int x = rows() == 1 ? 0 : rowRandom->getRandom(false) - 1;
        const int y = cols() == 1 ? 0 : cellRandom->getRandom(false) - 1;
        return {x, y};
    }

    /// Every cell, row by row from the top, each row from column 0 to its own end.
    std::vector<Cell> cells() const {
        std::vector<Cell> out;
        for (const T2& row : grid)
            for (const Cell& c : row) out.push_back(c);
        return out;
    }

protected:
    void awake() override { createGrid(); }

    /// Reads the hierarchy into `grid` when none was given, then makes the randomizers. Every
    /// row is read with the column count of the first; a shorter row throws std::out_of_range.
    virtual void createGrid() {
        if (grid.empty()) {
            engine::Object& self = object();
            const int rowCount = static_cast<int>(self.childCount());
            const int colCount = rowCount > 0 ? static_cast<int>(self.child(0)->childCount()) : 0;
            std::vector<T2> rowsRead;
            rowsRead.reserve(static_cast<std::size_t>(rowCount));
            for (int r = 0; r < rowCount; ++r) {
                engine::Object* rowObject = self.child(static_cast<std::size_t>(r));
                T2 row(static_cast<std::size_t>(colCount));
                for (int c = 0; c < colCount; ++c) {
                    engine::Object* cellObject = rowObject->child(static_cast<std::size_t>(c));
                    if (!cellObject)
                        throw std::out_of_range("Transform child out of bounds (" + rowObject->name() + ", " +
                                                std::to_string(c) + ")");
                    row[c] = cellOf(*cellObject);
                }
                rowsRead.push_back(std::move(row));
            }
            grid = std::move(rowsRead);
        }
        createRandomizers();
    }

private:
    static Cell cellOf(engine::Object& o) {
        if constexpr (std::is_same_v<T1, engine::Object>) {
            return o.handle();
        } else {
            T1* c = o.getComponent<T1>();
            return c ? c->template handle<T1>() : Cell{};
        }
    }
    void createRandomizers() {
        rowRandom.emplace(Randomizer::CreateRandomizer<SemiRandom>(1, rows(), false));
        cellRandom.emplace(Randomizer::CreateRandomizer<SemiRandom>(1, cols(), false));
    }
    GridPoint positionOfChild(const T1* cell) const {
        const GridPoint p = getPositionOfDirectChild(cell);
        if (p.x < 0) throw std::invalid_argument("Not a child!");
        return p;
    }
    int checkRow(int row) const {
        if (row < 0 || row >= rows())
            throw std::out_of_range("Index was outside the bounds of the array. (" + std::to_string(row) +
                                    ")");
        return row;
    }
};

}  // namespace KavoUtils::GameUtil
