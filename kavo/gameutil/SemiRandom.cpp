#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::GameUtil {

SemiRandom::SemiRandom(int min_, int /*max*/) : min(min_) {}

void SemiRandom::addBlock(int value) {
    asked = value;
    lastBlock = value;
}

void SemiRandom::removeBlock(int /*value*/) {
    Reset();
}

// min - 1 lies outside the range, so nothing is blocked (wraps harmlessly for INT_MIN).
void SemiRandom::Reset() {
    asked = static_cast<int>(static_cast<unsigned>(min) - 1u);
}

}  // namespace KavoUtils::GameUtil
