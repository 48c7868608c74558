#include "kavo/gameutil/Randomizer.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Random.h"

namespace KavoUtils::GameUtil {

namespace {
// Rejection is cheap while most values are free; past this many refusals the free values are
// listed and one of them is taken, which keeps the draw uniform and guarantees it ends.
constexpr int kRejectionTries = 256;
// Larger ranges are never listed; they would only be all but full after millions of draws.
constexpr long long kMaxListedRange = 1 << 20;

const char* const kNoNumbersLeft = "No more numbers left, should use randomRule.Reset maybe?";

std::string rangeText(int min, int max) {
    return "[" + std::to_string(min) + "-" + std::to_string(max) + "]";
}
}  // namespace

Randomizer::Randomizer(int min_, int max_, bool autoReset_)
    : Randomizer(min_, max_, std::make_shared<DefaultRandomRule>(min_, max_), autoReset_) {}

Randomizer::Randomizer(int min_, int max_, std::shared_ptr<IRandomizerRule<int>> rule, bool autoReset_)
    : randomRule(std::move(rule)), autoReset(autoReset_), min(min_), max(max_) {}

Randomizer::Randomizer(const NumberRange& range, bool autoReset_)
    : Randomizer(range.min(), range.max(), autoReset_) {}

Randomizer::Randomizer(const NumberRange& range, std::shared_ptr<IRandomizerRule<int>> rule, bool autoReset_)
    : Randomizer(range.min(), range.max(), std::move(rule), autoReset_) {}

int Randomizer::drawAny() const {
    if (max < min)
        throw std::runtime_error("Randomizer: the range " + rangeText(min, max) + " holds no numbers");
    if (max < INT_MAX) return engine::Random::range(min, max + 1);
    if (min > INT_MIN) return engine::Random::range(min - 1, max) + 1;
    return engine::Random::range(INT_MIN, INT_MAX);
}

int Randomizer::getRandom(bool doNotUseRules) {
    if (doNotUseRules) return drawAny();
    if (!randomRule) throw std::logic_error("Randomizer: randomRule is not set");
    return getRandom(*randomRule);
}

int Randomizer::getRandom(IRandomizerRule<int>& rule) {
    if (!randomRule) throw std::logic_error("Randomizer: randomRule is not set");
    if (!randomRule->hasNumbersLeft()) {
        if (!autoReset) throw std::runtime_error(kNoNumbersLeft);
        randomRule->Reset();
        engine::Console::log("No more numbers left, auto reseting!");
    }
    for (int i = 0; i < kRejectionTries; ++i) {
        const int value = drawAny();
        if (!rule.IsBlocked(value)) {
            rule.addBlock(value);
            return value;
        }
    }
    const long long size = static_cast<long long>(max) - min + 1;
    if (size > kMaxListedRange)
        throw std::runtime_error("Randomizer: no free number found in " + rangeText(min, max));
    auto freeValues = [&] {
        std::vector<int> values;
        for (long long v = min; v <= max; ++v)
            if (!rule.IsBlocked(static_cast<int>(v))) values.push_back(static_cast<int>(v));
        return values;
    };
    std::vector<int> values = freeValues();
    // A rule that blocks its whole range (a SemiRandom over one value, say) counts as used up.
    if (values.empty() && &rule == randomRule.get()) {
        if (!autoReset) throw std::runtime_error(kNoNumbersLeft);
        randomRule->Reset();
        engine::Console::log("No more numbers left, auto reseting!");
        values = freeValues();
    }
    if (values.empty())
        throw std::runtime_error("Randomizer: every number in " + rangeText(min, max) +
                                 " is blocked by the rule");
    const int value =
        values[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(values.size())))];
    rule.addBlock(value);
    return value;
}

}  // namespace KavoUtils::GameUtil
