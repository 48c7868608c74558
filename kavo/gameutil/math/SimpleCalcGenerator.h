#pragma once
// Random calculations within configured term and result ranges, with or without trecere, that
// do not repeat themselves.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kavo/gameutil/NumberRange.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/gameutil/math/SimpleCalc.h"

namespace KavoUtils::MathUtil {

class SimpleCalcGenerator : public engine::Component {
public:
    static constexpr int MAX_GEN_ITTERATIONS = 1000;

    // Scene values
    bool useAddition = true;
    bool useSubstraction = false;
    bool useMultiplication = false;
    bool useDivision = false;
    /// Additions and subtractions may need a carry or a borrow.
    bool canHaveTrecere = true;
    /// ... and must need one.
    bool mustHaveTrecere = false;
    /// The carry pattern must match `specialTrecereCheckParams`, most significant digit first,
    /// one entry per digit of the largest allowed result.
    bool specialTrecereCheck = false;
    std::vector<bool> specialTrecereCheckParams;
    bool multiplicationCanInvertTerms = true;
    GameUtil::NumberRange firstTermRange;
    GameUtil::NumberRange secondTermRange;
    GameUtil::NumberRange resultRange;

    /// Checks the settings and selects the operations; every problem is logged as an error and
    /// leaves the generator unconfigured. Keeps what was handed out before.
    void Configure();
    bool configured() const { return _configured; }
    /// A calculation that meets the settings, or none (logged) when unconfigured or when 1000
    /// attempts found none. With `remember`, never one handed out before (nor, for additions
    /// and multiplications, its terms swapped).
    std::optional<SimpleCalc> GenerateCalc(bool remember);

    /// `count` distinct wrong answers near `original`, within `min` ... `max`, in drawing order.
    /// Impossible requests throw std::invalid_argument with the reason.
    static std::vector<int> GenerateCloseNumbers(int original, int min, int max, int count);
    static std::vector<int> GenerateCloseNumbers(int original, const GameUtil::NumberRange& range, int count);

    const std::vector<MathOperation>& operations() const { return _operations; }
    /// Text forms handed out so far (with `remember`).
    const std::vector<std::string>& generated() const { return _generated; }

private:
    bool isGood(const SimpleCalc& calc, bool remember, bool& failed) const;
    int drawTerm(const GameUtil::NumberRange& range, std::optional<GameUtil::Randomizer>& random);

    std::vector<std::string> _generated;
    std::optional<GameUtil::Randomizer> firstTermRandom;
    std::optional<GameUtil::Randomizer> secondTermRandom;
    std::optional<GameUtil::Randomizer> opRandom;
    bool _configured = false;
    std::vector<MathOperation> _operations;
};

}  // namespace KavoUtils::MathUtil
