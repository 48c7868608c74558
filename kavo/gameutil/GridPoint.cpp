/*
 * Converts grid points to text and back. parseRaw reads what ToString(true) writes, but not the
 * bracketed form, whose "(2" is no integer.
 */
#include "kavo/gameutil/GridPoint.h"

#include <charconv>
#include <stdexcept>

namespace KavoUtils::GameUtil {

namespace {
// Accepts a number only when it fills the whole text: "12a" stops at the "a", and a leading space
// or "+" is refused by from_chars.
int readInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Tested before the general check, which would otherwise report an overflow as a format error.
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("Value was either too large or too small for an Int32: " + std::string(text));
    if (ec != std::errc() || ptr != end || text.empty())
        throw std::invalid_argument("Input string was not in a correct format: " + std::string(text));
    return value;
}
}  // namespace

std::string GridPoint::ToString(bool raw) const {
    const std::string body = std::to_string(x) + "," + std::to_string(y);
    return raw ? body : "(" + body + ")";
}

GridPoint GridPoint::parseRaw(std::string_view raw) {
    const auto comma = raw.find(',');
    if (comma == std::string_view::npos)
        throw std::invalid_argument("GridPoint: \"" + std::string(raw) + "\" has no \",\"");
    std::string_view second = raw.substr(comma + 1);
    // Pieces after a second comma are not part of the point.
    if (auto next = second.find(','); next != std::string_view::npos) second = second.substr(0, next);
    // For example, "2,3,9" gives row 2, column 3.
    return {readInt(raw.substr(0, comma)), readInt(second)};
}

}  // namespace KavoUtils::GameUtil
