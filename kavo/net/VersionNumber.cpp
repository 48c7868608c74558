/*
 * Converts version text to its numeric parts and back. Parse cuts off one part per round and gives
 * up on the whole text at the first bad one.
 */
#include "kavo/net/VersionNumber.h"

#include <charconv>

namespace KavoUtils::Data {

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    VersionNumber v;
    std::size_t index = 0;
    for (;;) {
        // Keeps the write below inside the array: "1.2.3.4.5" fails here on its fifth part.
        if (index == 4) return std::nullopt;
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // An empty part rejects "1..2" and "1."; nine digits at most keep the value within a
        // 32-bit int.
        if (part.empty() || part.size() > 9) return std::nullopt;
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit, so "2b" is caught only by comparing `end`.
        if (ec != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        v.parts[index++] = value;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return v;
}

std::string VersionNumber::ToString() const {
    std::string out;
    for (int p : parts) {
        if (p < 0) break;
        if (!out.empty()) out += '.';
        out += std::to_string(p);
    }
    return out;
}

}  // namespace KavoUtils::Data
