#pragma once
// Forbids only drawing the same value twice in a row; never runs out.

#include "kavo/gameutil/IRandomizerRule.h"

namespace KavoUtils::GameUtil {

class SemiRandom : public IRandomizerRule<int> {
public:
    /// Only `min` is kept; `max` is taken so every rule is made from the same two bounds.
    SemiRandom(int min, int max);

    /// The one blocked value is the last drawn. It is 0 on creation, so a range that holds 0
    /// cannot give 0 as its very first value.
    bool IsBlocked(int value) const override { return value == asked; }
    void addBlock(int value) override;
    /// Unblocks whatever was blocked.
    void removeBlock(int value) override;
    int getLastBlock() const override { return lastBlock; }
    bool hasNumbersLeft() const override { return true; }
    int getNumbersLeft() const override { return 2147483647; }
    void Reset() override;

private:
    int asked = 0;
    int min;
    int lastBlock = 0;
};

}  // namespace KavoUtils::GameUtil
