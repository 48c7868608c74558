/*
 * Tests the arithmetic toolkit from parsing to typing: calculations are read from text and
 * evaluated, random ones are generated under rules, wrong answers are picked near a right one, and
 * digits are entered by clicking keys on screen. Parsing, arithmetic and close numbers work on
 * plain values, while the generator and keyboard tests build objects with components. A generator
 * test seeds Random, sets the generator's fields, calls Configure and then GenerateCalc, in that
 * order. In the keyboard tests a click goes through the keyboard to the typer and to a recording
 * listener. Logged messages add up until the console is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "ToolkitFixture.h"
#include "engine/core/Random.h"
#include "engine/render/RenderComponent.h"
#include "kavo/gameutil/math/Blinker.h"
#include "kavo/gameutil/math/MathKeyboard.h"
#include "kavo/gameutil/math/MathNumberTyper.h"
#include "kavo/gameutil/math/SimpleCalc.h"
#include "kavo/gameutil/math/SimpleCalcGenerator.h"
#include "kavo/visual/ObjectSequence.h"

using namespace engine;
using namespace KavoUtils::MathUtil;
using KavoUtils::GameUtil::NumberRange;
using Parse = SimpleCalc::ParseResult;

namespace {

TEST(SimpleCalcTest, ReadsTypedCalculations) {
    struct Case {
        const char* text;
        Parse expected;
        const char* form;  // text form on success
    };
    // The minus in "3+-4=1" counts as a second operation, not as a sign. An equal sign before the
    // operator, as in "3=4+7", ends as an empty term. 7/2 is refused because it leaves a
    // remainder, and 7/0 is refused too, yet 0/0 is accepted with the result 0. 99999999999 does
    // not fit a 32-bit int. In "3+4=7=9" everything from the second equal sign on is dropped.
    const Case cases[] = {
        {"3+4=7", Parse::SUCCES, "3+4=7"},
        {"3x4=12", Parse::SUCCES, "3*4=12"},
        {"12:4=3", Parse::SUCCES, "12/4=3"},
        {"10-3=7", Parse::SUCCES, "10-3=7"},
        {"3+4=8", Parse::WRONG_RESULT, nullptr},
        {"3+-4=1", Parse::TO_MANY_OPERATIONS, nullptr},
        {"3 + 4 = 7", Parse::INVALID_CHAR, nullptr},
        {"3a+4=7", Parse::INVALID_CHAR, nullptr},
        {"+4=4", Parse::EMPTY_TERM, nullptr},
        {"3+=4", Parse::EMPTY_TERM, nullptr},
        {"3+4=", Parse::EMPTY_TERM, nullptr},
        {"3=4+7", Parse::EMPTY_TERM, nullptr},
        {"7/2=3", Parse::CALC_CREATE_FAILD, nullptr},
        {"7/0=0", Parse::CALC_CREATE_FAILD, nullptr},
        {"0/0=0", Parse::SUCCES, "0/0=0"},
        {"34", Parse::NO_OPERATION, nullptr},
        {"3+4", Parse::NO_EQUAL, nullptr},
        {"99999999999+1=5", Parse::INVALID_TERM, nullptr},
        {"3+4=7=9", Parse::SUCCES, "3+4=7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts empty for each text, so a calculation parsed in an earlier round cannot pass for
        // this one's; a failed parse must leave it empty.
        std::optional<SimpleCalc> calc;
        EXPECT_EQ(SimpleCalc::FromString(c.text, calc), c.expected);
        EXPECT_EQ(calc.has_value(), c.form != nullptr);
        if (calc && c.form) {
            EXPECT_EQ(calc->ToString(), c.form);
        }
    }
}

TEST(SimpleCalcTest, ResultsTextAndEquality) {
    // Passing true writes the terms in swapped order; the result stays the same.
    EXPECT_EQ(SimpleCalc(3, 4, MathOperation::ADDITION).ToString(true), "4+3=7");
    EXPECT_EQ(SimpleCalc(12, 4, MathOperation::DIVISION).getResult(), 3);
    // The constructor takes a division by zero and gives 0, where parsing "7/0=0" is refused.
    EXPECT_EQ(SimpleCalc(5, 0, MathOperation::DIVISION).getResult(), 0);
    EXPECT_EQ(SimpleCalc(6, 7, MathOperation::MULTIPLICATION).getResult(), 42);
    // The expected value is written as -2147483647 - 1 because 2147483648 is no int literal, so
    // the smallest int cannot be spelled directly.
    EXPECT_EQ(SimpleCalc(2147483647, 1, MathOperation::ADDITION).getResult(), -2147483647 - 1) << "wraps";
    EXPECT_TRUE(SimpleCalc(3, 4, MathOperation::ADDITION) == SimpleCalc(3, 4, MathOperation::ADDITION));
    // Equality looks at the order of the terms: 3+4 and 4+3 differ although both give 7.
    EXPECT_FALSE(SimpleCalc(3, 4, MathOperation::ADDITION) == SimpleCalc(4, 3, MathOperation::ADDITION));
    std::optional<SimpleCalc> calc;
    // Create refuses an inexact quotient (7/2 leaves 1) and leaves the output empty.
    EXPECT_FALSE(SimpleCalc::Create(7, 2, MathOperation::DIVISION, calc));
    EXPECT_FALSE(calc);
    // The true quotient is 2147483648, one more than an int can hold. Create must still accept the
    // pair, since the division leaves no remainder.
    EXPECT_TRUE(SimpleCalc::Create(-2147483647 - 1, -1, MathOperation::DIVISION, calc));
    EXPECT_EQ(calc->getResult(), -2147483647 - 1) << "the one overflowing quotient wraps instead of trapping";
}

// HasTrecere tells whether a sum carries or a difference borrows between digit places, and fills
// one flag per place with the units last.
TEST(SimpleCalcTest, Trecere) {
    struct Case {
        int a, b;
        MathOperation op;
        bool expected;
        std::vector<bool> spots;
    };
    // 25+17: the units give 12 and carry, the tens give 2+1+1=4 and do not, hence {false, true}.
    // 100-1: units and tens both borrow, the hundreds do not. 95+7=102 has three digits but only
    // two flags, so the length follows the longer term and not the result. 0+0 has no flags at
    // all.
    const Case cases[] = {
        {25, 14, MathOperation::ADDITION, false, {false, false}},
        {25, 17, MathOperation::ADDITION, true, {false, true}},
        {47, 38, MathOperation::ADDITION, true, {false, true}},
        {52, 17, MathOperation::SUBTRACTION, true, {false, true}},
        {100, 1, MathOperation::SUBTRACTION, true, {false, true, true}},
        {95, 7, MathOperation::ADDITION, true, {true, true}},
        {0, 0, MathOperation::ADDITION, false, {}},
    };
    for (const Case& c : cases) {
        SimpleCalc calc(c.a, c.b, c.op);
        SCOPED_TRACE(calc.ToString());
        std::vector<bool> spots;
        EXPECT_EQ(calc.HasTrecere(spots), c.expected);
        EXPECT_EQ(spots, c.spots);
    }
    // Captures the log so that the warning for an unsupported operation can be counted.
    kavotest::ConsoleCapture console;
    // Starts with one entry to show that the call empties the caller's vector even when it does no
    // check.
    std::vector<bool> spots{true};
    // For a product the answer is true without a check, so a true result means a carry only for
    // sums and differences.
    EXPECT_TRUE(SimpleCalc(3, 4, MathOperation::MULTIPLICATION).HasTrecere(spots));
    EXPECT_TRUE(spots.empty());
    EXPECT_EQ(console.count(LogType::Warning, "trecere check not supported for division and multiplication."),
              1);
}

/// A generator on its own object, configured from a rule set.
struct Rules {
    const char* name;
    // Runs on a fresh generator before Configure; it only sets fields.
    std::function<void(SimpleCalcGenerator&)> set;
    /// Every generated calculation must pass this.
    std::function<bool(const SimpleCalc&)> holds;
};

class GeneratorTest : public kavotest::ToolkitTest {
protected:
    // Each call makes a new object, so neither the rules nor the remembered calculations of an
    // earlier generator carry over.
    SimpleCalcGenerator& generator() {
        return Object::create("generator")->addComponent<SimpleCalcGenerator>();
    }
};

// Meaningful for sums and differences only, because HasTrecere also returns true for products and
// quotients.
bool carries(const SimpleCalc& c) {
    std::vector<bool> spots;
    return c.HasTrecere(spots);
}
std::vector<bool> spotsOf(const SimpleCalc& c) {
    std::vector<bool> spots;
    c.HasTrecere(spots);
    return spots;
}
// Both bounds are inclusive, as the ranges in the rule sets are meant.
bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

TEST_F(GeneratorTest, GeneratedCalculationsKeepTheirRules) {
    const Rules rules[] = {
        {"small sums without trecere",
         [](SimpleCalcGenerator& g) {
             // Addition is on by default, so this rule set selects no operation, and its check
             // still expects sums only.
             g.canHaveTrecere = false;
             g.firstTermRange = NumberRange(1, 9);
             g.secondTermRange = NumberRange(1, 9);
             g.resultRange = NumberRange(1, 10);
         },
         [](const SimpleCalc& c) {
             return c.operation == MathOperation::ADDITION && within(c.FirstTerm(), 1, 9) &&
                    within(c.SecondTerm(), 1, 9) && within(c.getResult(), 1, 10) && !carries(c);
         }},
        {"sums and differences that must carry",
         [](SimpleCalcGenerator& g) {
             // Adds subtraction to the default addition. The check leaves the operation open,
             // since both kinds may come up, and asks for a carry or a borrow in each.
             g.useSubstraction = true;
             g.mustHaveTrecere = true;
             g.firstTermRange = NumberRange(10, 99);
             g.secondTermRange = NumberRange(1, 99);
             g.resultRange = NumberRange(0, 99);
         },
         [](const SimpleCalc& c) {
             return within(c.FirstTerm(), 10, 99) && within(c.SecondTerm(), 1, 99) &&
                    within(c.getResult(), 0, 99) && carries(c);
         }},
        {"a carry out of the units only",
         [](SimpleCalcGenerator& g) {
             g.mustHaveTrecere = true;
             g.specialTrecereCheck = true;
             // One flag per digit of the largest allowed result, units last: 99 has two digits, so
             // two flags. 25+17 fits the pattern {false, true}.
             g.specialTrecereCheckParams = {false, true};
             g.firstTermRange = NumberRange(10, 89);
             g.secondTermRange = NumberRange(1, 89);
             g.resultRange = NumberRange(1, 99);
         },
         [](const SimpleCalc& c) {
             std::vector<bool> s = spotsOf(c);
             // Pads on the left to two flags so that short and long vectors compare alike. This
             // needs at most two flags, which terms below 100 ensure; with three, the unsigned 2 -
             // s.size() would wrap to a huge count.
             s.insert(s.begin(), 2 - s.size(), false);
             return within(c.getResult(), 1, 99) && s == std::vector<bool>{false, true};
         }},
        {"products, terms may swap",
         [](SimpleCalcGenerator& g) {
             // Addition has to be switched off by hand, or sums would come up among the products.
             g.useAddition = false;
             g.useMultiplication = true;
             g.firstTermRange = NumberRange(2, 5);
             g.secondTermRange = NumberRange(6, 10);
             g.resultRange = NumberRange(1, 50);
         },
         [](const SimpleCalc& c) {
             // The generator may swap the factors, so 3*7 and 7*3 are both fine. The two ranges do
             // not overlap, so the smaller factor must come from 2 to 5 and the larger from 6 to
             // 10.
             const int lo = std::min(c.FirstTerm(), c.SecondTerm()),
                       hi = std::max(c.FirstTerm(), c.SecondTerm());
             return c.operation == MathOperation::MULTIPLICATION && within(lo, 2, 5) && within(hi, 6, 10) &&
                    c.getResult() <= 50;
         }},
        {"exact quotients",
         [](SimpleCalcGenerator& g) {
             g.useAddition = false;
             g.useDivision = true;
             g.firstTermRange = NumberRange(1, 100);
             g.secondTermRange = NumberRange(1, 10);
             // Starting at 2 shuts out quotients of 1 such as 7/7. The largest case is 100/10=10,
             // which all three ranges still allow.
             g.resultRange = NumberRange(2, 10);
         },
         [](const SimpleCalc& c) {
             // The remainder test shows that the quotient is exact; the integer result alone would
             // hide a lost remainder.
             return c.operation == MathOperation::DIVISION && c.FirstTerm() % c.SecondTerm() == 0 &&
                    within(c.getResult(), 2, 10) && within(c.SecondTerm(), 1, 10);
         }},
        {"a term range written high to low",
         [](SimpleCalcGenerator& g) {
             // Bounds of a term range may come in either order: 9 to 1 yields the same terms as 1
             // to 9.
             g.firstTermRange = NumberRange(9, 1);
             g.secondTermRange = NumberRange(1, 3);
             g.resultRange = NumberRange(2, 12);
         },
         [](const SimpleCalc& c) { return within(c.FirstTerm(), 1, 9) && within(c.SecondTerm(), 1, 3); }},
    };
    for (const Rules& r : rules) {
        for (std::uint64_t seed : {1u, 17u, 99u}) {
            SCOPED_TRACE(std::string(r.name) + ", seed " + std::to_string(seed));
            // Seeded again for every rule set and seed, so a failure can be repeated from the
            // trace text without running the rounds before it.
            Random::seed(seed);
            SimpleCalcGenerator& g = generator();
            r.set(g);
            g.Configure();
            ASSERT_TRUE(g.configured());
            for (int i = 0; i < 40; ++i) {
                // Passing false keeps the generator from remembering, so repeats are allowed. The
                // loop needs that: the last rule set has only 9*3=27 pairs for 40 draws.
                std::optional<SimpleCalc> c = g.GenerateCalc(false);
                // Must stop the test on an empty result, because the next line dereferences it.
                ASSERT_TRUE(c);
                ASSERT_TRUE(r.holds(*c)) << c->ToString();
            }
        }
    }
    EXPECT_EQ(console.count(LogType::Error, ""), 0);
}

TEST_F(GeneratorTest, SameSeedSameExercises) {
    // Seeds and builds a new generator on each call, so both runs start from the same random state
    // with nothing remembered.
    auto run = [&] {
        Random::seed(2024);
        SimpleCalcGenerator& g = generator();
        g.useSubstraction = true;
        g.firstTermRange = NumberRange(1, 20);
        g.secondTermRange = NumberRange(1, 20);
        g.resultRange = NumberRange(0, 20);
        g.Configure();
        std::vector<std::string> out;
        // Dereferences without a check, which holds because these ranges offer far more than the
        // 20 different calculations drawn.
        for (int i = 0; i < 20; ++i) out.push_back(g.GenerateCalc(true)->ToString());
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(GeneratorTest, RememberedCalculationsAreNotRepeatedUntilUsedUp) {
    Random::seed(5);
    SimpleCalcGenerator& g = generator();
    g.firstTermRange = NumberRange(1, 3);
    g.secondTermRange = NumberRange(1, 3);
    g.resultRange = NumberRange(2, 6);
    g.Configure();
    // 1..3 + 1..3 gives 9 calculations, 6 once a swapped pair counts as the same.
    std::set<std::string> seen;
    // Takes all six: 1+1, 1+2, 1+3, 2+2, 2+3 and 3+3, the mixed pairs in either order.
    for (int i = 0; i < 6; ++i) {
        std::optional<SimpleCalc> c = g.GenerateCalc(true);
        ASSERT_TRUE(c);
        ASSERT_FALSE(seen.count(c->ToString())) << c->ToString();
        ASSERT_FALSE(seen.count(c->ToString(true))) << c->ToString(true);
        seen.insert(c->ToString());
        // Storing the swapped text as well makes a later 3+1=4 count as a repeat of 1+3=4.
        seen.insert(c->ToString(true));
    }
    // With all six used up, the seventh call finds nothing new, runs into the iteration limit,
    // logs one error and returns empty.
    EXPECT_FALSE(g.GenerateCalc(true));
    EXPECT_EQ(console.count(LogType::Error, "MAX_GEN_ITTERATIONS reached, invalid config?"), 1);
}

TEST_F(GeneratorTest, RulesThatCannotBeMetEndWithAnError) {
    Random::seed(1);
    SimpleCalcGenerator& tooBig = generator();
    // The smallest possible sum is 50+50=100, far above the allowed 10. Configure lets this pass;
    // the contradiction shows only when GenerateCalc gives up.
    tooBig.firstTermRange = NumberRange(50, 60);
    tooBig.secondTermRange = NumberRange(50, 60);
    tooBig.resultRange = NumberRange(1, 10);
    tooBig.Configure();
    EXPECT_FALSE(tooBig.GenerateCalc(false));
    EXPECT_EQ(console.count(LogType::Error, "MAX_GEN_ITTERATIONS reached, invalid config?"), 1);

    SimpleCalcGenerator& reversedResults = generator();
    // No number is both at least 10 and at most 1. Unlike a reversed term range, a reversed result
    // range ends without a calculation.
    reversedResults.resultRange = NumberRange(10, 1);
    reversedResults.Configure();
    EXPECT_FALSE(reversedResults.GenerateCalc(false));
    // The count is two because the error of the first generator is still in the console.
    EXPECT_EQ(console.count(LogType::Error, "MAX_GEN_ITTERATIONS reached"), 2);

    // Results of three digits checked against a two-digit carry pattern.
    console.clear();
    SimpleCalcGenerator& longer = generator();
    longer.mustHaveTrecere = true;
    longer.specialTrecereCheck = true;
    longer.specialTrecereCheckParams = {false, true};
    longer.firstTermRange = NumberRange(100, 200);
    longer.secondTermRange = NumberRange(1, 9);
    // A limit of 99 matches the two flags and gets the rules through Configure, although no sum
    // here can be below 101.
    longer.resultRange = NumberRange(1, 99);
    longer.Configure();
    ASSERT_TRUE(longer.configured());
    // Raised only after Configure, which would refuse two flags for a three-digit maximum. Sums
    // such as 105+7=112 then meet a pattern that is one flag short, and GenerateCalc ends with an
    // error.
    longer.resultRange = NumberRange(1, 300);
    EXPECT_FALSE(longer.GenerateCalc(false));
    EXPECT_EQ(
        console.count(LogType::Error, "Somethign went wrong, did trecere check for 3 but only 2 are defined"),
        1);
}

TEST_F(GeneratorTest, BadConfigurationsAreRefused) {
    struct Case {
        const char* message;
        std::function<void(SimpleCalcGenerator&)> set;
    };
    // Each case expects one particular message, so its rules must get past the checks that come
    // earlier in Configure.
    const Case cases[] = {
        {"Invalid configuration, no operations where selected!",
         [](SimpleCalcGenerator& g) { g.useAddition = false; }},
        {"Invalid configuration, mustHaveTrecere means canHaveTrecere must be true.",
         [](SimpleCalcGenerator& g) {
             g.canHaveTrecere = false;
             g.mustHaveTrecere = true;
         }},
        {"Invalid configuration, canHaveTrecere must be true if specialTrecereCheckParams is true.",
         [](SimpleCalcGenerator& g) {
             // mustHaveTrecere is off here as well, yet the message is about canHaveTrecere, so
             // that check comes first.
             g.canHaveTrecere = false;
             g.specialTrecereCheck = true;
         }},
        {"Invalid configuration, specialTrecereCheck must be true if specialTrecereCheckParams is defined.",
         [](SimpleCalcGenerator& g) { g.specialTrecereCheckParams = {true}; }},
        {"Invalid configuration, witch specialTrecereCheck mustHaveTrecere must be true.",
         [](SimpleCalcGenerator& g) {
             g.specialTrecereCheck = true;
             g.specialTrecereCheckParams = {true};
         }},
        {"Invalid configuration, canHaveTrecere must be true if specialTrecereCheckParams is true.",
         [](SimpleCalcGenerator& g) {
             g.specialTrecereCheck = true;
             g.mustHaveTrecere = true;
         }},
        {"Invalid configuration, specialTrecereCheckParams length must match the maximum number of digits of "
         "a "
         "possible result. (1!=2)",
         [](SimpleCalcGenerator& g) {
             g.specialTrecereCheck = true;
             g.mustHaveTrecere = true;
             // One flag against a largest result of 99, which has two digits, gives the "(1!=2)"
             // in the message.
             g.specialTrecereCheckParams = {true};
             g.resultRange = NumberRange(1, 99);
         }},
        {"Invalid configuration: At least one element in specialTrecereCheckParams must be true!",
         [](SimpleCalcGenerator& g) {
             g.specialTrecereCheck = true;
             g.mustHaveTrecere = true;
             // Two flags fit the two digits of 99, so the length check passes and only the lack of
             // a true entry is left to report.
             g.specialTrecereCheckParams = {false, false};
             g.resultRange = NumberRange(1, 99);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Empties the console so that the counts below belong to this case alone.
        console.clear();
        SimpleCalcGenerator& g = generator();
        c.set(g);
        g.Configure();
        // A refusal is logged, not thrown, so callers have to look at configured() to learn of it.
        EXPECT_FALSE(g.configured());
        EXPECT_EQ(console.count(LogType::Error, c.message), 1);
        // After a refused Configure the generator acts as if it had never been configured: an
        // empty result and a second, different error.
        EXPECT_FALSE(g.GenerateCalc(false));
        EXPECT_EQ(console.count(LogType::Error, "Must call Configure before generating any calculations!"),
                  1);
    }
    console.clear();
    SimpleCalcGenerator& mixed = generator();
    // Joins the default addition. Mixing the two draws only a warning about the carry check, and
    // the generator is still configured.
    mixed.useMultiplication = true;
    mixed.Configure();
    EXPECT_TRUE(mixed.configured());
    EXPECT_EQ(console.count(LogType::Warning,
                            "Trecere check will not be performed for division and/or multiplication."),
              1);
}

TEST(CloseNumbers, NearTheAnswerAndNeverIt) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Random::seed(seed);
        // The arguments are the original, the lower and upper bound, and the count. Three
        // different numbers come back, each at most 3 away from 5, hence 2 to 8 although the range
        // is 0 to 10.
        const std::vector<int> v = SimpleCalcGenerator::GenerateCloseNumbers(5, 0, 10, 3);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), 3u);
        for (int n : v) {
            EXPECT_NE(n, 5);
            EXPECT_TRUE(within(n, 2, 8)) << n;
        }
        // At the edge of the range only one side is open, and it still ends.
        const std::vector<int> edge = SimpleCalcGenerator::GenerateCloseNumbers(0, NumberRange(0, 3), 3);
        // Without 0 itself the range 0 to 3 leaves just three candidates for three places, so the
        // outcome is the same for every seed; comparing sets ignores their order.
        EXPECT_EQ(std::set<int>(edge.begin(), edge.end()), (std::set<int>{1, 2, 3}));
    }
    struct Bad {
        int original, min, max, count;
        const char* message;
    };
    // Each row breaks one rule. In the third, 4 to 6 leaves only 4 and 6 beside the original 5,
    // too few for three different numbers.
    const Bad bad[] = {
        {5, 0, 10, 1, "Invalid value for count, must be greater than 2"},
        {5, 10, 0, 3, "min cannot be smaller than max"},
        {5, 4, 6, 3, "count cannot be smaller than the difference between min and max"},
        {20, 0, 10, 3, "Original number isnt in the given range, this can/will caouse an infinte loop!"},
    };
    for (const Bad& b : bad) {
        // Here errors are thrown, not logged. Reaching ADD_FAILURE means the call returned
        // normally, and an exception of another type fails the test as well.
        try {
            SimpleCalcGenerator::GenerateCloseNumbers(b.original, b.min, b.max, b.count);
            ADD_FAILURE() << "no error for " << b.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

/// Ten number keys in a row, delete and equal beside them, and a three-place typer whose places
/// have eleven children (digits 0 to 9 and the empty place).
class KeyboardTest : public kavotest::ToolkitTest {
protected:
    // Wires everything by hand and takes the first step last, so the components begin running with
    // their lists and handles filled in.
    void SetUp() override {
        ToolkitTest::SetUp();
        Object* k = Object::create("keyboard");
        keyboard = &k->addComponent<MathKeyboard>();
        for (int i = 0; i < 10; ++i)
            keyboard->numberKeys.push_back(boxAt("key" + std::to_string(i), keyAt(i))->handle());
        keyboard->DeleteKey = boxAt("delete", deleteAt)->handle();
        keyboard->EqualKey = boxAt("equal", equalAt)->handle();
        Object* t = Object::create("typer");
        typer = &t->addComponent<MathNumberTyper>();
        typer->keyboard = keyboard->handle<MathKeyboard>();
        for (int p = 0; p < 3; ++p) {
            Object* place = Object::create("place" + std::to_string(p), t);
            auto& sequence = place->addComponent<KavoUtils::Visual::ObjectSequence>();
            // The child index is the digit it shows, and index 10 is the empty place. The caret is
            // added afterwards as child 11, which keeps these indices intact.
            for (int d = 0; d <= 10; ++d)
                sequence.children.push_back(Object::create("d" + std::to_string(d), place)->handle());
            sequence.setCurrentChildIndex(10);
            typer->digits.push_back(sequence.handle<KavoUtils::Visual::ObjectSequence>());
            Object* caret = Object::create("caret" + std::to_string(p), place);
            caret->addComponent<ShapeRenderer>();
            // Carets go in the same order as the digit places, one for each, since the typer
            // requires equal numbers of both.
            typer->carretBlinkers.push_back(caret->addComponent<Blinker>().handle<Blinker>());
        }
        typer->useBlinkers = true;
        // Records every key event, whether or not the typer acts on it.
        keyboard->MathKeyPressed.add([this](MathKeyType type, int value, Object* key) {
            pressed.push_back({type, value, key ? key->name() : ""});
        });
        runtime->step();
    }
    // Keys stand 1.2 apart: key 0 at x=-6, key 5 at x=0, key 9 at x=4.8, clear of delete at 6.5
    // and equal at 8.
    static Vec2 keyAt(int i) { return {-6.f + 1.2f * static_cast<float>(i), -3.f}; }
    void type(int digit) { clickAt(keyAt(digit)); }
    /// The digit each place shows (its one active child), -1 for empty.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (const auto& sequence : typer->digits) {
            Object* place = &sequence->object();
            int active = -2, count = 0;
            // Stops at child 10, so the caret behind the digits is not counted.
            for (int d = 0; d <= 10; ++d)
                if (place->child(static_cast<std::size_t>(d))->activeSelf()) {
                    active = d == 10 ? -1 : d;
                    ++count;
                }
            // Unless exactly one child is active, the entry becomes an impossible value that tells
            // the count: -100 for none, -102 for two.
            out.push_back(count == 1 ? active : -100 - count);
        }
        return out;
    }
    struct Press {
        MathKeyType type;
        int value;
        std::string key;
    };
    const Vec2 deleteAt{6.5f, -3.f};
    const Vec2 equalAt{8.f, -3.f};
    MathKeyboard* keyboard = nullptr;
    MathNumberTyper* typer = nullptr;
    std::vector<Press> pressed;
};

TEST_F(KeyboardTest, TypingCorrectingAndSubmitting) {
    type(1);
    type(2);
    type(3);
    // Digits are read from left to right: (1*10+2)*10+3=123.
    EXPECT_EQ(typer->Value(), 123);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    type(4);
    EXPECT_EQ(typer->Value(), 123) << "no free place";
    // Delete clears the last filled place, turning 123 into 12, and the next digit goes there.
    clickAt(deleteAt);
    EXPECT_EQ(typer->Value(), 12);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, -1}));
    type(7);
    EXPECT_EQ(typer->Value(), 127);
    clickAt(equalAt);
    EXPECT_EQ(typer->Value(), 127) << "the typer ignores the equal key";
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.back().type, MathKeyType::EQUAL);
    // Keys that are no digits report -1 as their value.
    EXPECT_EQ(pressed.back().value, -1);
    EXPECT_EQ(pressed.back().key, "equal");
    EXPECT_EQ(pressed.front().type, MathKeyType::NUMBER);
    EXPECT_EQ(pressed.front().value, 1);
    EXPECT_EQ(pressed.front().key, "key1");

    // Two clicks more than there are digits; the surplus ones must not push the typing index below
    // 0.
    for (int i = 0; i < 5; ++i) clickAt(deleteAt);
    EXPECT_EQ(typer->Value(), 0);
    EXPECT_EQ(typer->currentTypingIndex(), 0);
    EXPECT_EQ(shown(), (std::vector<int>{-1, -1, -1}));

    // The zero takes up a place, yet the value of 05 is 5.
    type(0);
    type(5);
    EXPECT_EQ(typer->Value(), 5) << "a leading zero counts nothing";
    typer->Clear();
    EXPECT_EQ(typer->Value(), 0);
    // Stops typing altogether; the keys can still be clicked but the value stays at 0.
    typer->canType = false;
    type(9);
    EXPECT_EQ(typer->Value(), 0);
}

TEST_F(KeyboardTest, TheKeyUnderTheReleaseIsClickedAndTheCaretFollows) {
    // Pressed on key 1, released on key 2: the release is key 2's click. Releases over empty
    // space click nothing.
    pressAt(keyAt(1));
    // Moves the pointer while the button is still held, so press and release fall on different
    // keys.
    Input::injectMousePosition(screenOf(keyAt(2)));
    release();
    clickAt({0, 4});
    EXPECT_EQ(typer->Value(), 2);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].value, 2);
    // Caret: the place to type blinks, none once all are full.
    auto blinking = [&] {
        std::vector<bool> out;
        for (const auto& b : typer->carretBlinkers) out.push_back(b->blink);
        return out;
    };
    // The 2 typed above had moved the caret on; Clear brings it back to the first place.
    typer->Clear();
    EXPECT_EQ(blinking(), (std::vector<bool>{true, false, false}));
    type(1);
    EXPECT_EQ(blinking(), (std::vector<bool>{false, true, false}));
    type(1);
    type(1);
    EXPECT_EQ(blinking(), (std::vector<bool>{false, false, false}));
}

TEST_F(KeyboardTest, TyperWarnsAboutKeysItIgnoresAndMismatchedCarets) {
    Object* k = Object::create("calculator");
    auto& full = k->addComponent<MathKeyboard>();
    full.AddKey = boxAt("add", {0, 3})->handle();
    auto& t = Object::create("t")->addComponent<MathNumberTyper>();
    t.keyboard = full.handle<MathKeyboard>();
    t.useBlinkers = true;
    // One digit place and no blinker, which is the mismatch reported below.
    t.digits.push_back(Object::create("only place")
                           ->addComponent<KavoUtils::Visual::ObjectSequence>()
                           .handle<KavoUtils::Visual::ObjectSequence>());
    runtime->step();
    EXPECT_EQ(console.count(LogType::Warning, "MathNumberTyper only supports numbers and delete"), 1);
    EXPECT_EQ(console.count(LogType::Error, "The number of digits and blinkers must mach!"), 1);
    std::vector<MathKeyType> types;
    full.MathKeyPressed.add([&](MathKeyType type, int, Object*) { types.push_back(type); });
    // The typer's warning does not disable the key: the keyboard still reports ADD to its
    // listeners.
    clickAt({0, 3});
    EXPECT_EQ(types, (std::vector<MathKeyType>{MathKeyType::ADD}));
}

TEST_F(KeyboardTest, BlinkerSwitchesColoursWhileBlinking) {
    Object* o = Object::create("caret");
    auto& shape = o->addComponent<ShapeRenderer>();
    auto& b = o->addComponent<Blinker>();
    // Short enough for 30 steps to show both colours.
    b.blinkDuration = 0.1f;
    runtime->step();
    EXPECT_EQ(shape.color, b.fullColor);
    b.blink = true;
    std::set<float> alphas;
    for (int i = 0; i < 30; ++i) {
        runtime->step();
        // Gathers each alpha that appears. Exactly two in the end means that the colour jumps
        // between 1 and 0.8 without fading.
        alphas.insert(shape.color.a);
    }
    EXPECT_EQ(alphas, (std::set<float>{1.f, 0.8f}));
    b.blink = false;
    // With this set, a caret that stops blinking turns fully transparent.
    b.hideAfterDisplay = true;
    runtime->step();
    EXPECT_EQ(shape.color, Color::clear());
}

}  // namespace
