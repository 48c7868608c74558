/*
 * Exercises random draws from an inclusive integer range, the rules that hold values back, and the
 * range type itself. A Randomizer consults its randomRule: getRandom(false) records the drawn
 * value there, so later draws depend on earlier ones, while getRandom(true) leaves the rule
 * untouched. The generator behind the draws is shared by the whole program, so a test seeds it
 * before drawing when its values must be repeatable. Failures are checked through the text of the
 * exception, because a used-up rule, an empty range and a fully blocked range report different
 * things.
 */
#include "kavo/gameutil/Randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "kavo/gameutil/DefaultRandomRule.h"
#include "kavo/gameutil/NumberRange.h"
#include "kavo/gameutil/SemiRandom.h"
#include "support/Headless.h"

using namespace KavoUtils::GameUtil;
using Method = NumberRange::ComparisonMethod;

namespace {

// Draws under the rules, so two calls in a row on the same randomizer continue one pass. An
// exception from a used-up rule passes through to the test.
std::vector<int> draws(Randomizer& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.getRandom(false));
    return out;
}

// Gives an empty text when nothing is thrown, so a comparison with a real message also fails when
// the expected exception does not come.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(Randomizer, DealsTheWholeRangeThenFailsWithoutAutoReset) {
    engine::Random::seed(7);
    Randomizer r(0, 2, false);
    std::vector<int> pass = draws(r, 3);
    // The order depends on the seed. Sorted, three draws can equal {0, 1, 2} only if no value
    // repeated and none was left out.
    std::sort(pass.begin(), pass.end());
    EXPECT_EQ(pass, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(messageOf([&] { r.getRandom(false); }),
              "No more numbers left, should use randomRule.Reset maybe?");
    // The rule keeps its state: still empty, still failing.
    EXPECT_EQ(r.randomRule->getNumbersLeft(), 0);
    EXPECT_THROW(r.getRandom(false), std::runtime_error);
}

TEST(Randomizer, AutoResetStartsANewPassAndLogsIt) {
    kavotest::ConsoleCapture console;
    engine::Random::seed(11);
    Randomizer r(0, 2, true);
    draws(r, 3);
    // The new pass starts late: taking the third and last value logs nothing, and the fourth draw
    // is the one that finds the rule empty and resets it.
    EXPECT_FALSE(console.contains("auto reseting"));
    std::vector<int> second = draws(r, 3);
    EXPECT_EQ(console.count(engine::LogType::Log, "No more numbers left, auto reseting!"), 1);
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<int>{0, 1, 2}));
}

TEST(Randomizer, NoRulesDrawMayRepeatAndNeverFails) {
    engine::Random::seed(3);
    Randomizer r(0, 2, false);
    std::set<int> seen;
    // With three equally likely values, 200 draws miss one of them with a chance of about 3 *
    // (2/3)^200, which is practically zero, and the fixed seed makes the run repeatable.
    for (int i = 0; i < 200; ++i) {
        const int v = r.getRandom(true);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.randomRule->getNumbersLeft(), 3) << "a draw without rules records nothing";
}

TEST(Randomizer, SemiRandomNeverRepeatsAndZeroIsNotFirst) {
    // Several seeds, because a single lucky one could pass: the first draw from 0 to 1 would give
    // 1 half of the time even if nothing held 0 back.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::seed(seed);
        Randomizer alternating = Randomizer::CreateRandomizer<SemiRandom>(1, 2, false);
        // This rule blocks just the last value drawn, so from 1 to 2 the draws have to alternate,
        // for example 1, 2, 1, 2, and do not run out after two.
        const std::vector<int> v = draws(alternating, 6);
        for (std::size_t i = 1; i < v.size(); ++i) EXPECT_NE(v[i], v[i - 1]);
        // A new SemiRandom starts with 0 blocked, which leaves 1 as the single possible first draw
        // here.
        Randomizer withZero = Randomizer::CreateRandomizer<SemiRandom>(0, 1, false);
        EXPECT_EQ(withZero.getRandom(false), 1) << "seed " << seed;
        Randomizer wide = Randomizer::CreateRandomizer<SemiRandom>(1, 5, false);
        const std::vector<int> w = draws(wide, 100);
        for (std::size_t i = 1; i < w.size(); ++i) ASSERT_NE(w[i], w[i - 1]);
    }
}

TEST(Randomizer, CollectionsGiveIndices) {
    engine::Random::seed(5);
    const std::array<const char*, 5> names{"a", "b", "c", "d", "e"};
    // Built from a collection, the range is 0 to size - 1 and the draws are positions, not
    // elements: five names give 0 to 4.
    Randomizer r(names, false);
    EXPECT_EQ(r.Min(), 0);
    EXPECT_EQ(r.Max(), 4);
    std::vector<int> v = draws(r, 5);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4}));
    // A NumberRange is a collection of bounds, not of elements, so 3 and 6 are kept as they are.
    Randomizer fromRange(NumberRange(3, 6), false);
    EXPECT_EQ(fromRange.Min(), 3);
    EXPECT_EQ(fromRange.Max(), 6);
}

TEST(Randomizer, SameSeedSameDraws) {
    auto sequence = [] {
        // Seeded inside the lambda so that both calls start from the same generator state. Sixty
        // draws from thirty values also carry the comparison across an automatic reset.
        engine::Random::seed(42);
        Randomizer r(1, 30, true);
        return draws(r, 60);
    };
    EXPECT_EQ(sequence(), sequence());
}

TEST(Randomizer, ImpossibleDrawsEndWithAnError) {
    // A rule that blocks every value of the range, and ranges with no numbers at all.
    Randomizer single = Randomizer::CreateRandomizer<SemiRandom>(4, 4, false);
    EXPECT_EQ(single.getRandom(false), 4);
    // The first draw blocks 4, the whole range, so without auto reset the second has nothing to
    // give.
    EXPECT_EQ(messageOf([&] { single.getRandom(false); }),
              "No more numbers left, should use randomRule.Reset maybe?");
    Randomizer singleAuto = Randomizer::CreateRandomizer<SemiRandom>(4, 4, true);
    EXPECT_EQ(singleAuto.getRandom(false), 4);
    // Here the reset lifts the block, so a range of one value repeats itself.
    EXPECT_EQ(singleAuto.getRandom(false), 4);

    // No reset can help when the range has no values, so even with auto reset on the draw must end
    // with an error instead of trying for ever.
    Randomizer reversed = Randomizer::CreateRandomizer<SemiRandom>(5, 2, true);
    EXPECT_NE(messageOf([&] { reversed.getRandom(false); }).find("holds no numbers"), std::string::npos);
    Randomizer empty(std::vector<int>{}, true);
    EXPECT_THROW(empty.getRandom(false), std::runtime_error);

    // Another rule that blocks all of the range while the randomizer's own has numbers left.
    Randomizer r(0, 3, false);
    DefaultRandomRule full(0, 3);
    for (int v = 0; v <= 3; ++v) full.addBlock(v);
    // The rule passed in decides instead of the randomizer's own, which still has four numbers.
    // The message therefore speaks of blocked values, not of numbers used up.
    EXPECT_NE(messageOf([&] { r.getRandom(full); }).find("blocked"), std::string::npos);
}

TEST(RandomRules, DefaultRuleBookkeeping) {
    DefaultRandomRule rule(1, 3);
    EXPECT_EQ(rule.getNumbersLeft(), 3);
    rule.addBlock(2);
    rule.addBlock(2);
    EXPECT_EQ(rule.getNumbersLeft(), 2) << "a value already drawn is recorded once";
    EXPECT_EQ(rule.getLastBlock(), 2);
    EXPECT_TRUE(rule.IsBlocked(2));
    rule.removeBlock(2);
    EXPECT_FALSE(rule.IsBlocked(2));
    EXPECT_EQ(rule.getNumbersLeft(), 3);
    rule.addBlock(1);
    rule.Reset();
    EXPECT_EQ(rule.getNumbersLeft(), 3);
    EXPECT_TRUE(rule.Asked().empty());

    SemiRandom semi(3, 9);
    EXPECT_TRUE(semi.IsBlocked(0)) << "0 is blocked on creation";
    semi.addBlock(5);
    EXPECT_TRUE(semi.IsBlocked(5));
    EXPECT_FALSE(semi.IsBlocked(0));
    // The argument plays no part: 1234 was not blocked, yet 5 is released. The one blocked value
    // moves to min - 1, here 3 - 1 = 2, which no draw can give.
    semi.removeBlock(1234);
    EXPECT_FALSE(semi.IsBlocked(5));
    EXPECT_TRUE(semi.IsBlocked(2)) << "min - 1, outside the range, is what stays blocked";
    EXPECT_TRUE(semi.hasNumbersLeft());
    // The largest int, not the seven values from 3 to 9: this rule does not count down.
    EXPECT_EQ(semi.getNumbersLeft(), 2147483647);
}

TEST(NumberRange, VerifyTable) {
    struct Case {
        int min, max, nr;
        Method method;
        bool expected;
    };
    // The two one-sided methods include one end and leave out the other: 5 passes EQ_MIN_ONLY in 5
    // to 9 but not in 1 to 5. Reversed bounds are not swapped, so 5 is outside 9 to 2.
    const Case cases[] = {
        {5, 9, 5, Method::EQ_MIN_ONLY, true}, {1, 5, 5, Method::EQ_MIN_ONLY, false},
        {1, 5, 5, Method::EQ_MAX_ONLY, true}, {1, 5, 1, Method::EQ_MAX_ONLY, false},
        {1, 5, 1, Method::EQ_NONE, false},    {1, 5, 3, Method::EQ_NONE, true},
        {1, 5, 5, Method::EQ_NONE, false},    {1, 5, 1, Method::EQ, true},
        {1, 5, 5, Method::EQ, true},          {1, 5, 6, Method::EQ, false},
        {1, 5, 0, Method::EQ, false},         {9, 2, 5, Method::EQ, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NumberRange(c.min, c.max).toString() + " " + std::to_string(c.nr));
        EXPECT_EQ(NumberRange(c.min, c.max).verify(c.nr, c.method), c.expected);
    }
    EXPECT_EQ(messageOf([] { NumberRange(1, 5).verify(3, static_cast<Method>(7)); }),
              "Bad comparison method!");
}

TEST(NumberRange, ConstructionArrayAndText) {
    // Equal bounds are refused here, although CreateRandomizer accepts 4 and 4.
    EXPECT_EQ(messageOf([] { NumberRange(4, 4); }), "Minimum and maximum cannot be equal!");
    const NumberRange def;
    EXPECT_EQ(def.min(), 0);
    EXPECT_EQ(def.max(), 1);
    EXPECT_EQ(def.name(), "unnamed");
    NumberRange named(3, 6, "terms");
    EXPECT_EQ(named.name(), "terms");
    named.setName("other");
    EXPECT_EQ(named.name(), "other");
    EXPECT_EQ(named.toString(), "[3-6]");
    EXPECT_EQ(named.getArray(), (std::vector<int>{3, 4, 5, 6}));
    // Unlike verify, getArray puts reversed bounds in order, so 9 to 2 gives 2 up to 9.
    EXPECT_EQ(NumberRange(9, 2).getArray(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
