/*
 * Produces random calculations by drawing terms and an operation and throwing away candidates that
 * break the configured rules. Configure() must succeed first: it checks the settings, builds the
 * operation randomizer and discards the old term randomizers, which drawTerm() creates again when
 * needed. GenerateCalc() then draws, tests each candidate with isGood() and, if asked to, records
 * its text so that it is not produced again. GenerateCloseNumbers() is independent of that state
 * and picks distinct numbers around a given one.
 */
#include "kavo/gameutil/math/SimpleCalcGenerator.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::MathUtil {

using GameUtil::NumberRange;
using GameUtil::Randomizer;
using GameUtil::SemiRandom;

namespace {
std::size_t digitCount(int n) {
    // Widened before negating, because the smallest int has no positive counterpart. The sign is
    // not counted: -120 has 3 digits.
    const long long v = n < 0 ? -static_cast<long long>(n) : n;
    return std::to_string(v).size();
}

bool isAdditive(MathOperation op) {
    return op == MathOperation::ADDITION || op == MathOperation::SUBTRACTION;
}
}  // namespace

void SimpleCalcGenerator::Configure() {
    // Cleared first, so that any early return below leaves GenerateCalc() refusing to work.
    _configured = false;
    _operations.clear();
    if (useAddition) _operations.push_back(MathOperation::ADDITION);
    if (useSubstraction) _operations.push_back(MathOperation::SUBTRACTION);
    if (useMultiplication) _operations.push_back(MathOperation::MULTIPLICATION);
    if (useDivision) _operations.push_back(MathOperation::DIVISION);
    if (_operations.empty()) {
        engine::Console::error("Invalid configuration, no operations where selected!");
        return;
    }
    opRandom.emplace(Randomizer::CreateRandomizer<SemiRandom>(_operations, false));

    // Only the first broken rule is reported. Together the rules allow specialTrecereCheck only
    // when canHaveTrecere and mustHaveTrecere are both set and the parameter list is not empty.
    const char* problem = nullptr;
    if (mustHaveTrecere && !canHaveTrecere)
        problem = "Invalid configuration, mustHaveTrecere means canHaveTrecere must be true.";
    else if (specialTrecereCheck && !canHaveTrecere)
        problem = "Invalid configuration, canHaveTrecere must be true if specialTrecereCheckParams is true.";
    else if (!specialTrecereCheckParams.empty() && !specialTrecereCheck)
        problem =
            "Invalid configuration, specialTrecereCheck must be true if specialTrecereCheckParams is "
            "defined.";
    else if (specialTrecereCheck && !mustHaveTrecere)
        problem = "Invalid configuration, witch specialTrecereCheck mustHaveTrecere must be true.";
    else if (specialTrecereCheck && specialTrecereCheckParams.empty())
        problem = "Invalid configuration, canHaveTrecere must be true if specialTrecereCheckParams is true.";
    if (problem) {
        engine::Console::error(problem);
        return;
    }

    if (specialTrecereCheck) {
        // The list holds one flag per column of the largest result: a maximum of 100 needs three
        // flags.
        const std::size_t digits = digitCount(resultRange.max());
        if (digits != specialTrecereCheckParams.size()) {
            engine::Console::error(
                "Invalid configuration, specialTrecereCheckParams length must match the maximum number of "
                "digits of a "
                "possible result. (" +
                std::to_string(specialTrecereCheckParams.size()) + "!=" + std::to_string(digits) + ")");
            return;
        }
        // A list without a true flag could match only calculations free of trecere, which
        // mustHaveTrecere rejects, so every attempt would fail.
        if (std::none_of(specialTrecereCheckParams.begin(), specialTrecereCheckParams.end(),
                         [](bool b) { return b; })) {
            engine::Console::error(
                "Invalid configuration: At least one element in specialTrecereCheckParams must be true!");
            return;
        }
    }

    if ((useMultiplication || useDivision) && (canHaveTrecere || mustHaveTrecere))
        engine::Console::warning("Trecere check will not be performed for division and/or multiplication.");

    // The term randomizers keep the limits they were built with, so a changed term range needs
    // another Configure() to be picked up reliably. The remembered calculations are kept.
    firstTermRandom.reset();
    secondTermRandom.reset();
    _configured = true;
}

int SimpleCalcGenerator::drawTerm(const NumberRange& range, std::optional<Randomizer>& random) {
    if (range.min() == range.max()) return range.min();
    if (!random) {
        // A range written high to low holds the same numbers as written low to high.
        const int lo = std::min(range.min(), range.max()), hi = std::max(range.min(), range.max());
        random.emplace(lo, hi, std::make_shared<SemiRandom>(lo, hi), false);
    }
    return random->getRandom(false);
}

bool SimpleCalcGenerator::isGood(const SimpleCalc& calc, bool remember, bool& failed) const {
    if (!resultRange.verify(calc.getResult(), NumberRange::ComparisonMethod::EQ)) return false;
    if (isAdditive(calc.operation)) {
        std::vector<bool> spots;
        const bool trecere = calc.HasTrecere(spots);
        if (!canHaveTrecere && trecere) return false;
        if (mustHaveTrecere && !trecere) return false;
        if (specialTrecereCheck) {
            // There is one spot per column of the longer term, which can exceed the digits of the
            // result: with a largest result of 9, 120 - 115 = 5 has three spots for one flag.
            // Setting failed makes GenerateCalc() give up instead of drawing again.
            if (spots.size() > specialTrecereCheckParams.size()) {
                engine::Console::error("Somethign went wrong, did trecere check for " +
                                       std::to_string(spots.size()) + " but only " +
                                       std::to_string(specialTrecereCheckParams.size()) +
                                       " are defined in specialTrecereCheckParams");
                failed = true;
                return false;
            }
            // Filled up on the left to keep the units columns aligned. For 7 + 5 the single spot
            // true becomes false, true, which matches the parameters false, true. The match must
            // be exact, so an extra carry is rejected too.
            spots.insert(spots.begin(), specialTrecereCheckParams.size() - spots.size(), false);
            if (spots != specialTrecereCheckParams) return false;
        }
    }
    if (remember && std::find(_generated.begin(), _generated.end(), calc.ToString()) != _generated.end())
        return false;
    return true;
}

std::optional<SimpleCalc> SimpleCalcGenerator::GenerateCalc(bool remember) {
    if (!_configured) {
        engine::Console::error("Must call Configure before generating any calculations!");
        return std::nullopt;
    }
    // The limit ends the search when the settings leave few or no acceptable calculations. A
    // refused division uses up an attempt as well.
    for (int attempt = 0; attempt < MAX_GEN_ITTERATIONS; ++attempt) {
        const int first = drawTerm(firstTermRange, firstTermRandom);
        const int second = drawTerm(secondTermRange, secondTermRandom);
        const MathOperation op = _operations[static_cast<std::size_t>(opRandom->getRandom(true))];
        std::optional<SimpleCalc> calc;
        if (!SimpleCalc::Create(first, second, op, calc)) continue;
        bool failed = false;
        if (!isGood(*calc, remember, failed)) {
            if (failed) return std::nullopt;
            continue;
        }
        // Swapping after the checks is harmless here, as a product does not depend on the order of
        // its terms and the trecere rules skip multiplication.
        if (op == MathOperation::MULTIPLICATION && multiplicationCanInvertTerms &&
            engine::Random::value() <= 0.5f)
            calc.emplace(second, first, op);
        if (remember) {
            _generated.push_back(calc->ToString());
            // Both orders are stored for operations whose terms can be exchanged: after 3+4=7, a
            // remembered draw of 4+3=7 is rejected as a repeat.
            if (op == MathOperation::ADDITION || op == MathOperation::MULTIPLICATION)
                _generated.push_back(calc->ToString(true));
        }
        return calc;
    }
    engine::Console::error("MAX_GEN_ITTERATIONS reached, invalid config?");
    return std::nullopt;
}

std::vector<int> SimpleCalcGenerator::GenerateCloseNumbers(int original, const NumberRange& range,
                                                           int count) {
    return GenerateCloseNumbers(original, range.min(), range.max(), count);
}

// Draws a distance and a side at random and keeps candidates that are in range and new. As the
// distance is at least 1, the original itself is not returned: original 10, range 0 to 20 and
// count 3 give three of 7, 8, 9, 11, 12 and 13, in the order drawn.
std::vector<int> SimpleCalcGenerator::GenerateCloseNumbers(int original, int min, int max, int count) {
    if (count < 2) throw std::invalid_argument("Invalid value for count, must be greater than 2");
    if (max < min) throw std::invalid_argument("min cannot be smaller than max");
    // Guarantees that the loop can finish even with the original at one end: from 0 in the range 0
    // to 3, a count of 3 finds exactly 1, 2 and 3. With a maximum of 2 it would search forever.
    // The difference is taken in 64 bits because it can exceed an int.
    if (static_cast<long long>(max) - min < count)
        throw std::invalid_argument("count cannot be smaller than the difference between min and max");
    if (original < min || original > max)
        throw std::invalid_argument(
            "Original number isnt in the given range, this can/will caouse an infinte loop!");
    // Ends: with max - min >= count there are always at least `count` numbers original +- 1 ...
    // count inside the range.
    std::vector<int> out;
    while (static_cast<int>(out.size()) < count) {
        // count + 1 would overflow for the largest int, so that case uses count itself as the
        // bound.
        const long long distance =
            count < INT_MAX ? engine::Random::range(1, count + 1) : engine::Random::range(1, count);
        // Computed in 64 bits, so an original near the limits of int cannot wrap round into the
        // range; the value is narrowed only after the range test.
        const long long candidate =
            engine::Random::value() < 0.5f ? original - distance : original + distance;
        if (candidate < min || candidate > max) continue;
        const int value = static_cast<int>(candidate);
        if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
    }
    return out;
}

}  // namespace KavoUtils::MathUtil
