#pragma once
// The connect game's rules on a board of 6 columns and 5 rows, as lists of piece owners per
// column (bottom first), and the computer's choice of column. Nothing here looks at positions.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace KavoUtils::Games::Connect {

inline constexpr int kColumns = 6;
inline constexpr int kRows = 5;
/// A piece's owner is the first 9 characters of its object's name.
inline constexpr std::size_t kOwnerLength = 9;
/// The child's pieces; the computer's have another beginning.
inline const std::string kPlayerPrefix = "candy_bop";

/// Column by column, bottom first: the owner of each piece.
using Board = std::array<std::vector<std::string>, kColumns>;

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

/// A run of four found by a check: the owner (empty when none) and its cells in walking order.
struct Run {
    std::string prefix;
    std::vector<Cell> cells;
    bool found() const { return !prefix.empty(); }
};

/// The owner of a piece named `name`.
std::string ownerOf(const std::string& name);

/// The twelve diagonals of four, as "column row" cells separated by ",".
const std::array<const char*, 12>& diagonalTable();

/// Four of one owner in a row up column `column`.
Run checkCol(const Board& board, int column);
/// Four of one owner side by side in row `row`; a column without a piece there breaks a run.
Run checkRow(const Board& board, int row);
/// Four of one owner along one of the diagonals, in table order.
Run checkDiag(const Board& board);

/// The longest line of `owner`'s pieces up a column, along a row or a diagonal (0 when the
/// owner has no piece), at most 4: how near the owner is to four in a row.
int longestLine(const Board& board, const std::string& owner);

enum class LineKind { NONE, COLUMN, ROW, DIAGONAL };
struct LineCheck {
    LineKind kind = LineKind::NONE;
    int index = -1;  ///< column or row; diagonal: its line in the table
    Run run;
};
/// Columns 0 to 5, then rows 0 to 4, then the diagonals: the first run found decides.
LineCheck checkLines(const Board& board);

/// The computer's move: a column and the x its piece glides to; column -1 for no move.
struct ComputerMove {
    int column = -1;
    float x = 0;
    bool near = false;
};

/// Distance between neighbouring columns.
inline constexpr float kColumnStep = 1.8300004f;
/// A piece dropped right of this lies in the rightmost column.
inline constexpr float kRightmostFrom = 2.75f;

/// Chooses the computer's column. `r1` (0..2) not 0 asks for a near move, possible while the
/// child's column and its existing neighbours are not full; `r2` (0..1) then picks the
/// neighbour (1: left when lastPosX lies in the rightmost column, else right) or the child's
/// own column (0). Otherwise `drawColumn` is called (each call a new column 0..5, -1 when none
/// is left) until it gives one whose zone is not `closed`.
ComputerMove chooseComputerMove(const std::array<int, kColumns>& counts,
                                const std::array<bool, kColumns>& closed,
                                const std::array<float, kColumns>& zoneX, int curColIndex, float lastPosX,
                                int r1, int r2, const std::function<int()>& drawColumn);

}  // namespace KavoUtils::Games::Connect
