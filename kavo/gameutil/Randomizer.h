#pragma once
// Random integers from a closed range, filtered by a rule; every draw comes from the engine's one
// shared generator, so `--seed` repeats a game.

#include <concepts>
#include <memory>
#include <type_traits>

#include "kavo/gameutil/DefaultRandomRule.h"
#include "kavo/gameutil/IRandomizerRule.h"
#include "kavo/gameutil/NumberRange.h"

namespace KavoUtils::GameUtil {

/// A collection whose element count gives the index range 0 ... count - 1.
template <class C>
concept SizedCollection = requires(const C& c) {
    { c.size() } -> std::convertible_to<std::size_t>;
};

/// A rule type that `CreateRandomizer` can make from the randomizer's two bounds.
template <class R>
concept RangeRule = std::derived_from<R, IRandomizerRule<int>> && std::constructible_from<R, int, int>;

class Randomizer {
public:
    /// The rule `getRandom(false)` draws with; it also answers whether numbers are left.
    std::shared_ptr<IRandomizerRule<int>> randomRule;
    /// When the rule has no values left: reset it (true) or throw (false).
    bool autoReset = false;

    /// `min` ... `max`, both included, with a new DefaultRandomRule over that range.
    Randomizer(int min, int max, bool autoReset);
    Randomizer(int min, int max, std::shared_ptr<IRandomizerRule<int>> rule, bool autoReset);
    Randomizer(const NumberRange& range, bool autoReset);
    Randomizer(const NumberRange& range, std::shared_ptr<IRandomizerRule<int>> rule, bool autoReset);
    /// Random indices into a collection: 0 ... element count - 1.
    template <SizedCollection C>
    Randomizer(const C& items, bool autoReset) : Randomizer(0, lastIndex(items), autoReset) {}
    template <SizedCollection C>
    Randomizer(const C& items, std::shared_ptr<IRandomizerRule<int>> rule, bool autoReset)
        : Randomizer(0, lastIndex(items), std::move(rule), autoReset) {}

    /// A randomizer whose rule R is made with the same bounds (for collections 0 and count - 1).
    template <RangeRule R>
    static Randomizer CreateRandomizer(int min, int max, bool autoReset) {
        return Randomizer(min, max, std::make_shared<R>(min, max), autoReset);
    }
    template <RangeRule R>
    static Randomizer CreateRandomizer(const NumberRange& minMax, bool autoReset) {
        return CreateRandomizer<R>(minMax.min(), minMax.max(), autoReset);
    }
    template <RangeRule R, SizedCollection C>
    static Randomizer CreateRandomizer(const C& items, bool autoReset) {
        return CreateRandomizer<R>(0, lastIndex(items), autoReset);
    }

    int Min() const { return min; }
    int Max() const { return max; }

    /// With `doNotUseRules`, any value of the range, nothing recorded, never fails; otherwise
    /// `getRandom(*randomRule)`.
    int getRandom(bool doNotUseRules = false);
    /// A value that `rule` does not block, then recorded in it. When `randomRule` has no numbers
    /// left it is reset (with `autoReset`, logged) or std::runtime_error("No more numbers left,
    /// should use randomRule.Reset maybe?") is thrown, and the rule keeps its state. A range
    /// that holds no number, or one whose every number stays blocked, throws std::runtime_error
    /// instead of drawing for ever.
    int getRandom(IRandomizerRule<int>& rule);

private:
    template <SizedCollection C>
    static int lastIndex(const C& items) {
        return static_cast<int>(items.size()) - 1;
    }
    int drawAny() const;
    int min;
    int max;
};

}  // namespace KavoUtils::GameUtil
