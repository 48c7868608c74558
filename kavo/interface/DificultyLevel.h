#pragma once
// The difficulty chosen in front of a game, kept across scenes until the next choice.

#include <cstdint>

namespace KavoUtils::Interface {

class DificultyLevel {
public:
    /// 0 = medium (or no choice made), 1 = hard.
    static std::int32_t SelectedDifficulty;
};

}  // namespace KavoUtils::Interface
