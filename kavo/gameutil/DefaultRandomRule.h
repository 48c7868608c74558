#pragma once
// Draws without repetition until the range is used up, like dealing every card of a deck once.

#include <vector>

#include "kavo/gameutil/IRandomizerRule.h"

namespace KavoUtils::GameUtil {

class DefaultRandomRule : public IRandomizerRule<int> {
public:
    /// A full deck of `max` - `min` + 1 values (none for a reversed range).
    DefaultRandomRule(int min, int max);

    bool IsBlocked(int value) const override;
    /// Records a value once; a value already drawn changes nothing.
    void addBlock(int value) override;
    void removeBlock(int value) override;
    int getLastBlock() const override { return lastBlock; }
    bool hasNumbersLeft() const override { return nrLeft > 0; }
    int getNumbersLeft() const override { return nrLeft; }
    void Reset() override;

    /// Values drawn since the last reset, in drawing order.
    const std::vector<int>& Asked() const { return asked; }

private:
    std::vector<int> asked;
    int nrLeft = 0;
    int initialNrLeft = 0;
    int lastBlock = 0;
};

}  // namespace KavoUtils::GameUtil
