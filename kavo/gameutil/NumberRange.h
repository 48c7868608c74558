#pragma once
// A small named integer range with comparison operations.

#include <string>
#include <vector>

namespace KavoUtils::GameUtil {

class NumberRange {
public:
    /// Which bounds count as inside the range.
    enum class ComparisonMethod { EQ_MIN_ONLY = 0, EQ_MAX_ONLY = 1, EQ_NONE = 2, EQ = 3 };

    /// 0 ... 1, "unnamed".
    NumberRange() = default;
    /// Equal bounds throw std::invalid_argument("Minimum and maximum cannot be equal!"); a lower
    /// bound above the upper bound is accepted.
    NumberRange(int min, int max, std::string name = "unnamed");

    int min() const { return nrMin; }
    int max() const { return nrMax; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    /// Whether `nr` is inside, with the bounds that `method` counts; a value outside the
    /// enumeration throws std::invalid_argument("Bad comparison method!").
    bool verify(int nr, ComparisonMethod method) const;
    /// Every integer from the smaller bound to the larger, ascending, both included.
    std::vector<int> getArray() const;
    /// "[" + min + "-" + max + "]", e.g. [3-6].
    std::string toString() const;

private:
    int nrMin = 0;
    int nrMax = 1;
    std::string _name = "unnamed";
};

}  // namespace KavoUtils::GameUtil
