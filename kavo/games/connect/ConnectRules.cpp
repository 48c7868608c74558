/*
 * Finds runs of four on a board of owner names and picks the computer's column, as plain functions
 * that keep no game state. The three checks feed their cells in order to a RunWalker and stop at
 * the first run of four; checkLines tries them in a fixed order. longestLine counts on its own and
 * ignores whether a line can still grow. chooseComputerMove gets its random numbers from the
 * caller, so the same inputs and draws give the same move.
 */
#include "kavo/games/connect/ConnectRules.h"

#include <algorithm>
#include <sstream>

namespace KavoUtils::Games::Connect {

namespace {

// One walk along cells: a piece of the current owner extends the run, another owner starts a
// new run with that piece, a missing piece ends the run.
class RunWalker {
public:
    // Feeds one cell and tells whether the run has reached four. Callers stop at the first true,
    // so run then holds exactly four cells. For example, with one candy_bop below four candy_com
    // the run restarts at row 1 and the step for row 4 returns true.
    bool step(const Board& board, Cell cell) {
        const auto& column = board[static_cast<std::size_t>(cell.column)];
        // The column is not checked and must be 0 to 5; a row above the top piece is normal, as
        // when checkRow crosses a short column.
        if (cell.row < 0 || cell.row >= static_cast<int>(column.size())) {
            run = {};
            count = 0;
            return false;
        }
        const std::string& owner = column[static_cast<std::size_t>(cell.row)];
        if (count > 0 && owner == run.prefix) {
            run.cells.push_back(cell);
            ++count;
        } else {
            run = {owner, {cell}};
            count = 1;
        }
        // Cells with an empty owner do form a run here, but it must not count as a win.
        return count >= 4 && !run.prefix.empty();
    }
    Run run;

private:
    int count = 0;
};

std::vector<Cell> parseLine(const char* text) {
    std::vector<Cell> cells;
    std::stringstream line(text);
    std::string cell;
    while (std::getline(line, cell, ',')) {
        std::stringstream parts(cell);
        Cell c;
        parts >> c.column >> c.row;
        cells.push_back(c);
    }
    return cells;
}

bool isFull(const std::array<int, kColumns>& counts, int column) {
    return counts[static_cast<std::size_t>(column)] >= kRows;
}

}  // namespace

std::string ownerOf(const std::string& name) {
    return name.substr(0, kOwnerLength);
}

const std::array<const char*, 12>& diagonalTable() {
    // On 6 by 5 cells each direction has 3 columns times 2 rows to start from, so 6 rising and 6
    // falling lines make all 12.
    static const std::array<const char*, 12> table = {
        "0 1,1 2,2 3,3 4", "0 0,1 1,2 2,3 3", "1 1,2 2,3 3,4 4", "1 0,2 1,3 2,4 3",
        "2 1,3 2,4 3,5 4", "2 0,3 1,4 2,5 3", "5 1,4 2,3 3,2 4", "5 0,4 1,3 2,2 3",
        "4 1,3 2,2 3,1 4", "4 0,3 1,2 2,1 3", "3 1,2 2,1 3,0 4", "3 0,2 1,1 2,0 3",
    };
    return table;
}

Run checkCol(const Board& board, int column) {
    RunWalker walker;
    const int height = static_cast<int>(board[static_cast<std::size_t>(column)].size());
    for (int row = 0; row < height; ++row)
        if (walker.step(board, {column, row})) return walker.run;
    return {};
}

Run checkRow(const Board& board, int row) {
    RunWalker walker;
    for (int column = 0; column < kColumns; ++column)
        if (walker.step(board, {column, row})) return walker.run;
    return {};
}

Run checkDiag(const Board& board) {
    static const std::vector<std::vector<Cell>> lines = [] {
        std::vector<std::vector<Cell>> parsed;
        for (const char* line : diagonalTable()) parsed.push_back(parseLine(line));
        return parsed;
    }();
    for (const auto& line : lines) {
        // A fresh walker per line, or the end of one diagonal could join the start of the next.
        RunWalker walker;
        for (const Cell& cell : line)
            if (walker.step(board, cell)) return walker.run;
    }
    return {};
}

int longestLine(const Board& board, const std::string& owner) {
    auto ownedBy = [&](int column, int row) {
        if (column < 0 || column >= kColumns || row < 0) return false;
        const auto& pieces = board[static_cast<std::size_t>(column)];
        return row < static_cast<int>(pieces.size()) && pieces[static_cast<std::size_t>(row)] == owner;
    };
    constexpr int kSteps[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    int longest = 0;
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            for (const auto& [dc, dr] : kSteps) {
                // Counted from the first piece of each line only.
                if (!ownedBy(column, row) || ownedBy(column - dc, row - dr)) continue;
                int length = 1;
                while (ownedBy(column + dc * length, row + dr * length)) ++length;
                longest = std::max(longest, length);
            }
    // A piece that closes a gap can make a line of five, while the progress display counts up to
    // four.
    return std::min(longest, 4);
}

LineCheck checkLines(const Board& board) {
    for (int c = 0; c < kColumns; ++c)
        if (Run run = checkCol(board, c); run.found()) return {LineKind::COLUMN, c, run};
    for (int r = 0; r < kRows; ++r)
        if (Run run = checkRow(board, r); run.found()) return {LineKind::ROW, r, run};
    if (Run run = checkDiag(board); run.found()) return {LineKind::DIAGONAL, 0, run};
    return {};
}

ComputerMove chooseComputerMove(const std::array<int, kColumns>& counts,
                                const std::array<bool, kColumns>& closed,
                                const std::array<float, kColumns>& zoneX, int curColIndex, float lastPosX,
                                int r1, int r2, const std::function<int()>& drawColumn) {
    const bool childColumnKnown = curColIndex >= 0 && curColIndex < kColumns;
    // Both neighbours must have room even if the move ends up in the child's own column; a
    // neighbour off the board is not asked about.
    const bool nearPossible = childColumnKnown && !isFull(counts, curColIndex) &&
                              !(curColIndex >= 1 && isFull(counts, curColIndex - 1)) &&
                              !(curColIndex <= kColumns - 2 && isFull(counts, curColIndex + 1));
    if (r1 != 0 && nearPossible) {
        if (r2 != 1) return {curColIndex, lastPosX, true};
        // Right of 2.75 is the rightmost column: its only neighbour is on the left. A layout that
        // puts the edge column elsewhere must still not name a column off the board.
        bool left = lastPosX > kRightmostFrom;
        if (left && curColIndex == 0) left = false;
        if (!left && curColIndex == kColumns - 1) left = true;
        // With the scene's columns, a child's piece in column 4 lies at 2.745, under 2.75, so the
        // answer goes right to 4.575; from column 5 it goes back left to 2.745.
        if (left) return {curColIndex - 1, lastPosX - kColumnStep, true};
        return {curColIndex + 1, lastPosX + kColumnStep, true};
    }
    // drawColumn has to give a negative number in the end, otherwise a board with all zones closed
    // would loop forever.
    for (int column = drawColumn(); column >= 0; column = drawColumn())
        if (column < kColumns && !closed[static_cast<std::size_t>(column)])
            return {column, zoneX[static_cast<std::size_t>(column)], false};
    return {};
}

}  // namespace KavoUtils::Games::Connect
