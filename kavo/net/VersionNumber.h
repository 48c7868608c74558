#pragma once
// A version number of one to four dot-separated parts ("1.4.2"); a missing part compares lower
// than 0, so 1.2 < 1.2.0.

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace KavoUtils::Data {

struct VersionNumber {
    /// Parts in order; -1 where the text had none.
    std::array<int, 4> parts{-1, -1, -1, -1};

    /// None for "", "UNKNOWN", more than four parts, or any part that is not a decimal number.
    static std::optional<VersionNumber> Parse(std::string_view text);
    std::string ToString() const;
    auto operator<=>(const VersionNumber&) const = default;
};

}  // namespace KavoUtils::Data
