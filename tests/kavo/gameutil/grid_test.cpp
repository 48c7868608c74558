/*
 * Exercises grid points, the grid component that reads its cells from a hierarchy of row objects,
 * and the constructor that builds such a hierarchy from a cell template. In a point, x is the row
 * and y is the column, and both count from 0. Most tests build an inactive hierarchy, add the grid
 * and then activate it, because the grid takes in its cells on activation. The later tests cover
 * random draws, typed cells, rows of unequal length, building from a template and a grid filled in
 * beforehand.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/gameutil/GridConstrucor.h"
#include "kavo/gameutil/GridPoint.h"
#include "kavo/gameutil/GridRep.h"
#include "support/Headless.h"

using namespace engine;
using namespace KavoUtils::GameUtil;

namespace {

/// A component cell type, to read the grid as components rather than objects.
struct Tile : Component {
    // Holds row * 10 + column as set by makeHierarchy, so the cell in row 1, column 2 has id 12.
    int id = 0;
};

class GridTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SceneManager::registerScene("Grid", [](Scene&) {});
        SceneManager::loadScene("Grid");
        runtime->step();
    }
    /// A grid object with `rows` rows of `cols` cells named "r<row>c<col>", each with a Tile.
    Object* makeHierarchy(int rows, int cols) {
        Object* g = Object::create("grid");
        // Stays inactive so that a component added by the caller does not start before the rows
        // and cells are complete. The caller has to activate it.
        g->setActive(false);
        for (int r = 0; r < rows; ++r) {
            Object* row = Object::create("row" + std::to_string(r), g);
            for (int c = 0; c < cols; ++c)
                Object::create("r" + std::to_string(r) + "c" + std::to_string(c), row)
                    ->addComponent<Tile>()
                    .id = r * 10 + c;
        }
        return g;
    }
    GridRep& gridOf(int rows, int cols) {
        Object* g = makeHierarchy(rows, cols);
        auto& grid = g->addComponent<GridRep>();
        g->setActive(true);
        return grid;
    }
};

// The plain form has brackets and the raw form does not; parseRaw reads the raw form. Text without
// a comma, with letters, with the second number missing or with a number beyond the range of int
// throws instead of yielding a partial point.
TEST(GridPointTest, TextArithmeticAndParsing) {
    const GridPoint p(2, 3);
    EXPECT_EQ(p.ToString(), "(2,3)");
    EXPECT_EQ(p.ToString(true), "2,3");
    const GridPoint parsed = GridPoint::parseRaw("4,7");
    EXPECT_EQ(parsed.x, 4);
    EXPECT_EQ(parsed.y, 7);
    EXPECT_EQ(parsed.ToString(), "(4,7)");
    EXPECT_EQ(parsed.ToString(true), "4,7");
    EXPECT_EQ(p + GridPoint(1, -1), GridPoint(3, 2));
    EXPECT_EQ(p - GridPoint(2, 3), GridPoint::Zero());
    EXPECT_NE(p, GridPoint(3, 2));
    EXPECT_TRUE(p.Equals(&p));
    EXPECT_FALSE(p.Equals(nullptr));
    EXPECT_EQ(p.toVector(), Vec2(2, 3));
    for (const char* bad : {"47", "a,b", "4,", "", "99999999999,1"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(GridPoint::parseRaw(bad));
    }
}

TEST_F(GridTest, ReadsTheHierarchyAndAnswersPositions) {
    GridRep& grid = gridOf(3, 4);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.cols(), 4);
    // Length counts rows, not cells: 3 here, although the grid holds 12.
    EXPECT_EQ(grid.Length(), 3);
    EXPECT_EQ(grid.getChild({1, 2})->name(), "r1c2");
    EXPECT_FALSE(grid.getChild({3, 0}));
    EXPECT_FALSE(grid.getChild({0, -1}));

    // The bottom right corner has neighbours above and to the left only, so the queries below and
    // to the right come back empty without an error.
    Object* cell = grid.getChild({2, 3}).get();
    EXPECT_EQ(grid.getPositionOfDirectChild(cell), GridPoint(2, 3));
    EXPECT_TRUE(grid.Exists(cell));
    EXPECT_EQ(grid.getAbove(cell)->name(), "r1c3");
    EXPECT_FALSE(grid.getBelow(cell));
    EXPECT_FALSE(grid.getToRight(cell));
    EXPECT_EQ(grid.getToLeft(cell)->name(), "r2c2");
    EXPECT_EQ(grid.getPositionBelow(cell), GridPoint(3, 3)) << "no bound test";
    EXPECT_FALSE(grid.hasBelow(cell));
    EXPECT_TRUE(grid.hasAbove(cell));

    // A position outside the grid keeps its slot as an empty handle, so the results line up one to
    // one with the positions asked for.
    const auto children = grid.getChildren({{0, 0}, {9, 9}, {2, 1}});
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->name(), "r0c0");
    EXPECT_FALSE(children[1]);
    EXPECT_EQ(children[2]->name(), "r2c1");

    std::vector<std::string> order;
    // Cells come row by row, so with 4 columns index 4 is the first cell of the second row.
    for (const auto& c : grid.cells()) order.push_back(c->name());
    ASSERT_EQ(order.size(), 12u);
    EXPECT_EQ(order.front(), "r0c0");
    EXPECT_EQ(order[4], "r1c0");
    EXPECT_EQ(order.back(), "r2c3");

    // Replacing a row through the indexer is seen at once.
    MultiDimensionalSceneObjectArray row(4);
    row[0] = grid.getChild({0, 3});
    grid[1] = row;
    EXPECT_EQ(grid.getChild({1, 0})->name(), "r0c3");
    EXPECT_THROW(grid[3], std::out_of_range);
    EXPECT_THROW(row[4], std::out_of_range);
}

// The order is part of the contract: the cell above with its left and right diagonals, then the
// cell below with its diagonals, then left, then right. Positions outside the grid are left out,
// so a corner has 3 neighbours with diagonals and 2 without.
TEST_F(GridTest, NeighboursInTheirOrder) {
    GridRep& grid = gridOf(3, 4);
    struct Case {
        GridPoint at;
        bool diagonal;
        std::vector<GridPoint> expected;
    };
    const Case cases[] = {
        {{0, 0}, true, {{1, 0}, {1, 1}, {0, 1}}},
        {{0, 0}, false, {{1, 0}, {0, 1}}},
        {{1, 1}, false, {{0, 1}, {2, 1}, {1, 0}, {1, 2}}},
        {{1, 1}, true, {{0, 1}, {0, 0}, {0, 2}, {2, 1}, {2, 0}, {2, 2}, {1, 0}, {1, 2}}},
        {{2, 3}, true, {{1, 3}, {1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.ToString() + (c.diagonal ? " with diagonals" : ""));
        EXPECT_EQ(grid.getNeighbors(c.at, c.diagonal), c.expected);
    }
    // Called without a diagonal argument, isNeighbor accepts only cells that share a side.
    EXPECT_FALSE(grid.isNeighbor({1, 1}, {2, 2}));
    EXPECT_TRUE(grid.isNeighbor({1, 1}, {1, 2}));
    EXPECT_TRUE(grid.Exists(GridPoint{2, 3}));
    EXPECT_FALSE(grid.Exists(GridPoint{3, 0}));
    EXPECT_FALSE(grid.Exists(GridPoint{0, 4}));
}

TEST_F(GridTest, CellsOutsideTheGridAreNotChildren) {
    GridRep& grid = gridOf(3, 4);
    Object* stranger = Object::create("stranger");
    EXPECT_EQ(grid.getPositionOfDirectChild(stranger), GridPoint(-1, -1));
    EXPECT_FALSE(grid.Exists(stranger));
    // The position queries only do arithmetic: a stranger is at (-1,-1), and one row up from that
    // is (-2,-1). The has and get queries below refuse a stranger by throwing instead.
    EXPECT_EQ(grid.getPositionAbove(stranger), GridPoint(-2, -1));
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type to loop over.
    for (auto query :
         {+[](GridRep&g, Object*o) { g.hasAbove(o); }, +[](GridRep&g, Object*o) { g.getBelow(o); },
          +[](GridRep&g, Object*o) { g.hasToRight(o); }}) {
        try {
            query(grid, stranger);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Not a child!");
        }
    }
}

TEST_F(GridTest, RandomPointsNeverRepeatARowOrAColumn) {
    GridRep& grid = gridOf(3, 4);
    // A fixed seed makes the 200 draws the same on each run.
    Random::seed(9);
    GridPoint last = grid.getRandomPoint();
    for (int i = 0; i < 200; ++i) {
        const GridPoint p = grid.getRandomPoint();
        ASSERT_TRUE(grid.Exists(p)) << p.ToString();
        // Both the row and the column must differ from the draw before. That is possible only with
        // at least two of each; the one-row grid below shows the row rule giving way.
        ASSERT_NE(p.x, last.x);
        ASSERT_NE(p.y, last.y);
        last = p;
    }
    // One row: the row is always 0, and the draw does not stall.
    GridRep& strip = gridOf(1, 3);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(strip.getRandomPoint().x, 0);
    // No cells at all: a clear error rather than a draw that never ends.
    GridRep& empty = gridOf(0, 0);
    EXPECT_THROW(empty.getRandomPoint(), std::runtime_error);
}

TEST_F(GridTest, ComponentCellsAndShortRows) {
    Object* g = makeHierarchy(2, 3);
    // The same grid logic with Tile components as cells: getChild yields a handle to the
    // component, and a position is looked up by component rather than by object.
    auto& tiles =
        g->addComponent<GridRepGenereic<Tile, KavoUtils::Common::MultiDimensionalArray<Handle<Tile>>>>();
    g->setActive(true);
    ASSERT_TRUE(tiles.getChild({1, 2}));
    EXPECT_EQ(tiles.getChild({1, 2})->id, 12);
    EXPECT_EQ(tiles.getPositionOfDirectChild(tiles.getChild({0, 1}).get()), GridPoint(0, 1));

    // A row shorter than the first makes creation fail (logged by the engine), not crash.
    Object* ragged = makeHierarchy(2, 3);
    // Removed immediately, so the second row is already down to 2 cells against 3 in the first
    // when activation reads the hierarchy.
    Object::destroyImmediate(ragged->child(1)->child(2));
    ragged->addComponent<GridRep>();
    ragged->setActive(true);
    EXPECT_GE(console.count(LogType::Exception, "out of bounds"), 1);
}

TEST_F(GridTest, ConstructorBuildsRowsAndCellsThenBecomesAGrid) {
    Object* cellTemplate = Object::create("cell");
    // The collider's size sets the spacing between cells: columns are 1.5 apart and rows 0.5
    // apart.
    cellTemplate->addComponent<BoxCollider2D>().setSize({1.5f, 0.5f});
    cellTemplate->setActive(false);
    Object* builder = Object::create("board");
    auto& constructor = builder->addComponent<GridConstrucor>();
    constructor.rows = 2;
    constructor.cols = 3;
    constructor.CellTemplate = cellTemplate->handle();
    // Within these two steps the constructor builds the rows, adds the GridRep and removes itself
    // from the object.
    runtime->step();
    runtime->step();
    EXPECT_EQ(builder->getComponent<GridConstrucor>(), nullptr);
    GridRep* grid = builder->getComponent<GridRep>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cols(), 3);
    ASSERT_EQ(builder->childCount(), 2u);
    EXPECT_EQ(builder->child(0)->name(), "row0");
    EXPECT_EQ(builder->child(1)->name(), "row1");
    EXPECT_EQ(grid->getChild({0, 0})->name(), "cell_0_0");
    EXPECT_EQ(grid->getChild({0, 2})->name(), "cell_0_2");
    EXPECT_EQ(grid->getChild({1, 2})->name(), "cell_1_2");
    for (const auto& cell : grid->cells())
        EXPECT_TRUE(cell->activeSelf()) << "copies of an inactive template are shown";
    // Columns run to the right and rows downwards: column 2 gives 2 * 1.5 = 3 and row 1 gives -1 *
    // 0.5 = -0.5.
    const Vec3 p = grid->getChild({1, 2})->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5);
    EXPECT_NEAR(p.y, -0.5f, 1e-5);

    // A template without a box collider: one clear error, no grid, no repeat every frame.
    Object* plain = Object::create("plain");
    auto& broken = Object::create("broken")->addComponent<GridConstrucor>();
    broken.rows = 1;
    broken.cols = 1;
    broken.CellTemplate = plain->handle();
    // Five frames give a constructor that retried each frame the chance to log again, so a count
    // of 1 shows that it gives up after the first failure.
    runtime->stepFrames(5);
    EXPECT_EQ(console.count(LogType::Error, "has no BoxCollider2D"), 1);
}

}  // namespace

namespace {

// A grid that already has rows when it is activated must not be rebuilt from its children. The
// child added here has no cells, so reading the hierarchy would not produce the 1 x 2 result
// checked below.
TEST_F(GridTest, AGridGivenInTheSceneIsKept) {
    Object* g = Object::create("given");
    g->setActive(false);
    Object::create("not a row", g);
    auto& grid = g->addComponent<GridRep>();
    MultiDimensionalSceneObjectArray row(2);
    row[0] = Object::create("left")->handle();
    row[1] = Object::create("right")->handle();
    // Filled in before activation, since that is when the grid would otherwise read the hierarchy.
    // The cells need not be children of the grid object.
    grid.grid.push_back(row);
    g->setActive(true);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 2);
    EXPECT_EQ(grid.getToRight(grid.getChild({0, 0}).get())->name(), "right");
    // A destroyed cell reads as none.
    Object::destroy(grid.getChild({0, 1}).get());
    // No step runs after the destroy call, so the cell reads as empty at once and not only from
    // the next frame.
    EXPECT_FALSE(grid.getChild({0, 1}));
}

}  // namespace
