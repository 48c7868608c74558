#pragma once
// The one shared random generator; `--seed N` makes every draw repeatable.

#include <cstdint>

namespace engine {

struct Random {
    static void seed(std::uint64_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    /// A float in [0, 1).
    static float value();
};

}  // namespace engine
