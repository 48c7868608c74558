#pragma once
// The rule of a Randomizer: which values are blocked from being drawn.

namespace KavoUtils::GameUtil {

/// Decides which values a Randomizer may not give. The randomizer asks `IsBlocked` for each
/// candidate, records the accepted one with `addBlock`, and checks `hasNumbersLeft` before a draw.
template <class T>
class IRandomizerRule {
public:
    virtual ~IRandomizerRule() = default;
    virtual bool IsBlocked(T value) const = 0;
    virtual void addBlock(T value) = 0;
    virtual void removeBlock(T value) = 0;
    virtual T getLastBlock() const = 0;
    virtual bool hasNumbersLeft() const = 0;
    virtual int getNumbersLeft() const = 0;
    virtual void Reset() = 0;
};

}  // namespace KavoUtils::GameUtil
