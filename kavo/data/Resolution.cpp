/*
 * Converts a screen size to text such as 1024x768 and back, raising std::invalid_argument for text
 * it cannot split into two integers.
 */
#include "kavo/data/Resolution.h"

#include <charconv>
#include <stdexcept>

namespace KavoUtils::Data {

namespace {

// Succeeds only when the whole text is consumed, so "768p", an empty text and a number too large
// for int all fail.
bool parseInt(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string resolutionToString(Resolution resolution) {
    return std::to_string(resolution.width) + "x" + std::to_string(resolution.height);
}

// Needs exactly one lowercase x: "1024x768" splits at index 4 into "1024" and "768", while
// "1024x768x32" is refused.
Resolution stringToResolution(const std::string& text) {
    const auto x = text.find('x');
    Resolution r;
    if (x == std::string::npos || text.find('x', x + 1) != std::string::npos ||
        !parseInt(text.substr(0, x), r.width) || !parseInt(text.substr(x + 1), r.height) || r.width == -1 ||
        r.height == -1)
        throw std::invalid_argument(
            "Input string was in wrong format, accaptable format is for ex. 1024x768");
    return r;
}

}  // namespace KavoUtils::Data
