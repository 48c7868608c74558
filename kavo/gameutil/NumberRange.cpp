/*
 * Holds two integer bounds and tests, lists or prints them.
 */
#include "kavo/gameutil/NumberRange.h"

#include <algorithm>
#include <stdexcept>

namespace KavoUtils::GameUtil {

NumberRange::NumberRange(int min, int max, std::string name)
    : nrMin(min), nrMax(max), _name(std::move(name)) {
    if (min == max) throw std::invalid_argument("Minimum and maximum cannot be equal!");
}

// Takes the bounds in the order given: 3 and 6 with EQ_MIN_ONLY accept 3, 4 and 5, whereas 6 and 3
// accept nothing under any method.
bool NumberRange::verify(int nr, ComparisonMethod method) const {
    switch (method) {
        case ComparisonMethod::EQ_MIN_ONLY:
            return nrMin <= nr && nr < nrMax;
        case ComparisonMethod::EQ_MAX_ONLY:
            return nrMin < nr && nr <= nrMax;
        case ComparisonMethod::EQ_NONE:
            return nrMin < nr && nr < nrMax;
        case ComparisonMethod::EQ:
            return nrMin <= nr && nr <= nrMax;
    }
    throw std::invalid_argument("Bad comparison method!");
}

std::vector<int> NumberRange::getArray() const {
    const int lo = std::min(nrMin, nrMax), hi = std::max(nrMin, nrMax);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(static_cast<long long>(hi) - lo + 1));
    // The counter is wider than int so it can step past an upper bound of INT_MAX and end the
    // loop.
    for (long long v = lo; v <= hi; ++v) out.push_back(static_cast<int>(v));
    return out;
}

std::string NumberRange::toString() const {
    return "[" + std::to_string(nrMin) + "-" + std::to_string(nrMax) + "]";
}

}  // namespace KavoUtils::GameUtil
