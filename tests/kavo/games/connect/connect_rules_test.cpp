// The connect game's line checks over boards, and the computer's choice of column.

#include <gtest/gtest.h>

#include <deque>

#include "kavo/games/connect/ConnectRules.h"

using namespace KavoUtils::Games::Connect;

namespace {

// Checks the line rules on hand-written boards and the computer's move choice with scripted draws,
// without loading a scene. Boards are written as one string of letters per column and turned into
// piece names, which the line checks compare by their beginning. The tests run from the name rule
// to whole boards, then to the longest run, single rows and generated diagonals. The move tests
// replace chance with a fixed queue of draws, so each case has one right answer.
const std::string kComputer = "candy_com";

/// Columns as letters bottom first: 'P' the child, 'C' the computer.
Board board(std::array<const char*, kColumns> columns) {
    // Every column needs a string, "" for an empty one: a shorter initialiser would leave null
    // pointers that the loop below dereferences. Any letter other than 'P' becomes a computer
    // piece, so a typing slip does not show up as an error.
    Board b;
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (const char* p = columns[c]; *p; ++p) b[c].push_back(*p == 'P' ? kPlayerPrefix : kComputer);
    return b;
}

// A piece belongs to a side by the start of its name, so suffixes such as "(Clone)" do not matter.
// "candy_computer(Clone)" yields the nine letters "candy_com".
TEST(ConnectRulesTest, OwnerIsTheNameBeginning) {
    EXPECT_EQ(ownerOf("candy_bop(Clone)"), kPlayerPrefix);
    EXPECT_EQ(ownerOf("candy_computer(Clone)"), kComputer);
}

TEST(ConnectRulesTest, LinesOnBoards) {
    struct Case {
        const char* name;
        std::array<const char*, kColumns> columns;
        LineKind kind;
        // The column number for a COLUMN and the row number for a ROW. It is not compared for a
        // diagonal or when there is no line.
        int index;
        std::string owner;
        // Pairs of column and row, both counted from 0, in the order the check reports them:
        // upwards in a column, left to right in a row, and from the lowest cell up in a diagonal.
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"four stacked",
         {"", "", "PPPP", "", "", ""},
         LineKind::COLUMN,
         2,
         kPlayerPrefix,
         {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {"four on top of another",
         {"CPPPP", "", "", "", "", ""},
         LineKind::COLUMN,
         0,
         kPlayerPrefix,
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"broken column", {"PPCPP", "", "", "", "", ""}, LineKind::NONE, -1, "", {}},
        {"row 0 across columns 2 to 5",
         {"C", "C", "P", "P", "P", "P"},
         LineKind::ROW,
         0,
         kPlayerPrefix,
         {{2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"a gap breaks a row", {"P", "P", "", "P", "P", "P"}, LineKind::NONE, -1, "", {}},
        {"a short column breaks a higher row",
         {"CP", "CP", "P", "CP", "CP", "CP"},
         LineKind::NONE,
         -1,
         "",
         {}},
        {"row 1 of the computer",
         {"PC", "PC", "CC", "PC", "", ""},
         LineKind::ROW,
         1,
         kComputer,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"diagonal rising right",
         {"P", "CP", "CCP", "CCCP", "", ""},
         LineKind::DIAGONAL,
         0,
         kPlayerPrefix,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"diagonal rising left",
         {"", "", "PCPC", "PPC", "PC", "C"},
         LineKind::DIAGONAL,
         0,
         kComputer,
         {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},
        {"a diagonal with a hole", {"P", "CP", "CC", "CCCP", "", ""}, LineKind::NONE, -1, "", {}},
        {"full board without a line",
         {"CPPCC", "PCCCP", "CCPCC", "PPCPC", "PCPPP", "PCCCP"},
         LineKind::NONE,
         -1,
         "",
         {}},
        {"empty board", {"", "", "", "", "", ""}, LineKind::NONE, -1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineCheck check = checkLines(board(c.columns));
        EXPECT_EQ(check.kind, c.kind);
        // Compared for boards without a line too: there the owner must be the empty string, so a
        // failed check may not leave a side's name behind.
        EXPECT_EQ(check.run.prefix, c.owner);
        // Without a line there are no winning cells to compare, so the remaining checks are
        // skipped.
        if (c.kind == LineKind::NONE) continue;
        if (c.kind != LineKind::DIAGONAL) {
            EXPECT_EQ(check.index, c.index);
        }
        // Vector equality compares the order as well as the cells, so a check that lists a line
        // from its other end fails here.
        EXPECT_EQ(check.run.cells, c.cells);
    }
}

TEST(ConnectRulesTest, TheLongestLineCountsTowardsFour) {
    struct Case {
        const char* name;
        std::array<const char*, kColumns> columns;
        // The expected longest run of each side on the same board. A lone piece counts 1, no piece
        // 0, and a run longer than four is capped: five in a row gives 4.
        int child, computer;
    };
    const Case cases[] = {
        {"empty board", {"", "", "", "", "", ""}, 0, 0},
        {"one piece each", {"P", "C", "", "", "", ""}, 1, 1},
        {"three stacked over another's piece", {"CPPP", "", "", "", "", ""}, 3, 1},
        {"a row broken by a gap", {"P", "P", "", "P", "P", "P"}, 3, 0},
        {"a row cut by the other side", {"P", "P", "C", "P", "", ""}, 2, 1},
        {"a diagonal rising right", {"P", "CP", "CCP", "", "", ""}, 3, 2},
        {"a diagonal rising left", {"", "", "CCCP", "CCP", "CP", "P"}, 4, 3},
        {"five in a row counts as the four that win", {"P", "P", "P", "P", "P", ""}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are measured on each board because one side's pieces can form a run while
        // holding up the other's. In the diagonal rising left, the child has 4 and the three
        // computer pieces stacked in column 2 give 3.
        EXPECT_EQ(longestLine(board(c.columns), kPlayerPrefix), c.child);
        EXPECT_EQ(longestLine(board(c.columns), kComputer), c.computer);
    }
}

TEST(ConnectRulesTest, AGapInARowRestartsTheRun) {
    // Three, a gap, then three more of the same side: no line; a fourth after the gap would be.
    EXPECT_FALSE(checkRow(board({"P", "P", "P", "", "P", "P"}), 0).found());
    // The piece in column 0 must not be added to the four after the gap. The run has to start at
    // column 2, and the cells below prove it.
    const auto run = checkRow(board({"P", "", "P", "P", "P", "P"}), 0);
    ASSERT_TRUE(run.found());
    EXPECT_EQ(run.cells, (std::vector<Cell>{{2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST(ConnectRulesTest, DiagonalTableHoldsAllTwelveDiagonals) {
    // Every diagonal of four on the board, rising either way, appears exactly once.
    int found = 0;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            for (int dir : {1, -1}) {
                // Drops starts whose fourth cell would leave the board. With six columns and five
                // rows, rising right leaves columns 0 to 2 and rising left columns 3 to 5, each
                // from rows 0 and 1: 3 x 2 x 2 = 12.
                if (c + 3 * dir < 0 || c + 3 * dir >= kColumns || r + 3 >= kRows) continue;
                Board b;
                for (int i = 0; i < 4; ++i) {
                    auto& col = b[static_cast<std::size_t>(c + i * dir)];
                    // Pads the column so that the child's piece lands on row r + i. The height
                    // goes into the filler's name because for r = 1 the padding forms a diagonal
                    // of its own on rows 0 to 3; its names, candy_com0 to candy_com3, are four
                    // different strings.
                    while (static_cast<int>(col.size()) < r + i)
                        col.push_back(kComputer + std::to_string(col.size()));
                    col.push_back(kPlayerPrefix);
                }
                SCOPED_TRACE(std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(dir));
                EXPECT_EQ(checkDiag(b).prefix, kPlayerPrefix);
                ++found;
            }
    // Guards the loop itself: a wrong skip condition would otherwise pass by testing too few
    // diagonals.
    EXPECT_EQ(found, 12);
}

// Column centres, 1.83 apart and symmetric about 0. Random moves take their expected x from here,
// so a draw of 4 must give 2.745.
const std::array<float, kColumns> kZoneX = {-4.575f, -2.745f, -0.915f, 0.915f, 2.745f, 4.575f};

ComputerMove choose(std::array<int, kColumns> counts, int cur, float lastX, int r1, int r2,
                    std::deque<int> draws = {}) {
    // A column is closed once it holds kRows pieces. Deriving this from the counts keeps the two
    // arguments from contradicting each other in a case.
    std::array<bool, kColumns> closed{};
    for (int c = 0; c < kColumns; ++c)
        closed[static_cast<std::size_t>(c)] = counts[static_cast<std::size_t>(c)] >= kRows;
    // The draws are handed out in order and -1, which is no column, follows when they run out. The
    // queue is this call's own copy, so the lambda may empty it without touching the table.
    return chooseComputerMove(counts, closed, kZoneX, cur, lastX, r1, r2, [&draws] {
        if (draws.empty()) return -1;
        const int d = draws.front();
        draws.pop_front();
        return d;
    });
}

TEST(ConnectRulesTest, ComputerMoves) {
    struct Case {
        const char* name;
        std::array<int, kColumns> counts;
        int cur;
        float lastX;
        // The two rolls that steer the move. An r1 of 0 goes straight to a random column;
        // otherwise r2 picks the child's own column (0) or a neighbour (1), provided the columns
        // have room.
        int r1, r2;
        std::deque<int> draws;
        int column;
        float x;
        // True for a move placed relative to the child's last piece, where x is lastX or one step
        // beside it; false for a random column or no move.
        bool near;
    };
    const float step = kColumnStep;
    // Draws that hit a full column are rejected and the next one is taken: with column 2 full, the
    // draws 2 and 0 end in column 0. A full left neighbour forces a random move even when r2 is 0
    // and the child's own column still has room.
    const std::vector<Case> cases = {
        {"rightmost column: neighbour on the left",
         {0, 0, 0, 0, 1, 1},
         5,
         4.575f,
         1,
         1,
         {},
         4,
         4.575f - step,
         true},
        {"any other column: neighbour on the right",
         {0, 0, 1, 0, 0, 0},
         2,
         -0.915f,
         2,
         1,
         {},
         3,
         -0.915f + step,
         true},
        {"the child's own column", {0, 0, 1, 0, 0, 0}, 2, -0.915f, 1, 0, {}, 2, -0.915f, true},
        {"r1 of 0 is random", {0, 0, 1, 0, 0, 0}, 2, -0.915f, 0, 1, {4}, 4, 2.745f, false},
        {"own column full: random into a free one",
         {0, 0, 5, 0, 0, 0},
         2,
         -0.915f,
         2,
         1,
         {2, 0},
         0,
         -4.575f,
         false},
        {"left neighbour full: random", {0, 5, 1, 0, 0, 0}, 2, -0.915f, 1, 0, {1, 5}, 5, 4.575f, false},
        {"right neighbour full: random", {0, 0, 1, 5, 0, 0}, 2, -0.915f, 1, 1, {3, 2}, 2, -0.915f, false},
        {"no free column: no move", {5, 5, 5, 5, 5, 5}, 2, -0.915f, 1, 1, {0, 1, 2, 3, 4, 5}, -1, 0, false},
        {"leftmost column has no left neighbour to check",
         {1, 0, 0, 0, 0, 0},
         0,
         -4.575f,
         1,
         1,
         {},
         1,
         -4.575f + step,
         true},
        // Another layout with the edge column left of 2.75 must not name a seventh column.
        {"edge column in another layout", {0, 0, 0, 0, 0, 1}, 5, 1.0f, 1, 1, {}, 4, 1.0f - step, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ComputerMove move = choose(c.counts, c.cur, c.lastX, c.r1, c.r2, c.draws);
        EXPECT_EQ(move.column, c.column);
        EXPECT_EQ(move.near, c.near);
        // With no free column the move is -1 and its x means nothing, so x is left unchecked.
        if (move.column >= 0) {
            EXPECT_NEAR(move.x, c.x, 1e-4);
        }
    }
}

}  // namespace
