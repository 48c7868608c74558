#pragma once
// A cell position in a grid: x is the row (0 = top), y the column (0 = leftmost).

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace KavoUtils::GameUtil {

struct GridPoint {
    int x = 0;
    int y = 0;

    GridPoint() = default;
    GridPoint(int x_, int y_) : x(x_), y(y_) {}

    static GridPoint Zero() { return {}; }
    GridPoint operator+(const GridPoint& o) const { return {x + o.x, y + o.y}; }
    GridPoint operator-(const GridPoint& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
    /// Same coordinates; false for a missing point.
    bool Equals(const GridPoint* other) const { return other && *this == *other; }
    engine::Vec2 toVector() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    /// "(2,3)" for row 2, column 3.
    std::string ToString() const { return ToString(false); }
    /// With `raw`, "2,3" without brackets.
    std::string ToString(bool raw) const;
    /// Reads "x,y" as two decimal integers; throws std::invalid_argument without a ","
    /// and std::invalid_argument or std::out_of_range for pieces that are not 32-bit integers.
    static GridPoint parseRaw(std::string_view raw);
};

}  // namespace KavoUtils::GameUtil
