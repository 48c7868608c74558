#pragma once
// The game scenes' names: "cap" + chapter + "game" + game, both decimal from 1, e.g. cap3game12.

#include <array>
#include <string>

namespace KavoUtils::Interface::Scorekeeping {

class ISceneNameHandler {
public:
    virtual ~ISceneNameHandler() = default;
    /// The scene name of game `game` in chapter `cap`.
    virtual std::string contruct(int cap, int game) = 0;
    /// [chapter, game]. Raises std::invalid_argument for a name that does not follow the grammar.
    virtual std::array<int, 2> parse(const std::string& name) = 0;
};

class DefaultSceneNameHandler : public ISceneNameHandler {
public:
    std::string contruct(int cap, int game) override;
    /// Only "cap", digits, "game", digits; anything before, between or after is refused.
    std::array<int, 2> parse(const std::string& name) override;
};

}  // namespace KavoUtils::Interface::Scorekeeping
