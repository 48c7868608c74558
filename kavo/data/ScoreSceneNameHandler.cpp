/*
 * Converts between a chapter and game pair and the scene name that holds it. parse cuts the name
 * at the first "game" and sends both number parts through one strict reader, so every malformed
 * name ends in std::invalid_argument.
 */
#include "kavo/data/ScoreSceneNameHandler.h"

#include <cctype>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace KavoUtils::Interface::Scorekeeping {

namespace {

// Digits only, no sign, no spaces: "cap 1game2" or "cap+1game2" is not a game scene.
int parseNumber(std::string_view digits, const std::string& name) {
    if (digits.empty()) throw std::invalid_argument("Not a game scene name: \"" + name + "\"");
    long long value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("Not a game scene name: \"" + name + "\"");
        // The limit is tested after each digit, so the value is back within int before the next
        // multiplication and long long cannot overflow.
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            throw std::invalid_argument("Number out of range in scene name: \"" + name + "\"");
    }
    return static_cast<int>(value);
}

}  // namespace

std::string DefaultSceneNameHandler::contruct(int cap, int game) {
    return "cap" + std::to_string(cap) + "game" + std::to_string(game);
}

std::array<int, 2> DefaultSceneNameHandler::parse(const std::string& name) {
    const std::string_view text(name);
    const std::size_t gameAt = text.find("game");
    if (text.substr(0, 3) != "cap" || gameAt == std::string_view::npos)
        throw std::invalid_argument("Not a game scene name: \"" + name + "\"");
    // The text starts with "cap", so gameAt is at least 3. For cap3game12 it is 4, giving "3" and
    // "12".
    return {parseNumber(text.substr(3, gameAt - 3), name), parseNumber(text.substr(gameAt + 4), name)};
}

}  // namespace KavoUtils::Interface::Scorekeeping
