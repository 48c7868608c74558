/*
 * Each new value given to addBlock joins the asked list and lowers the count of values left; Reset
 * empties the list and restores the count but keeps lastBlock.
 */
#include "kavo/gameutil/DefaultRandomRule.h"

#include <algorithm>
#include <climits>

namespace KavoUtils::GameUtil {

DefaultRandomRule::DefaultRandomRule(int min, int max) {
    // Worked out in 64 bits because max - min can overflow an int; a reversed range such as 5 to 3
    // gives -1, clamped to 0.
    const long long size = static_cast<long long>(max) - min + 1;
    initialNrLeft = static_cast<int>(std::clamp<long long>(size, 0, INT_MAX));
    nrLeft = initialNrLeft;
}

bool DefaultRandomRule::IsBlocked(int value) const {
    return std::find(asked.begin(), asked.end(), value) != asked.end();
}

void DefaultRandomRule::addBlock(int value) {
    if (IsBlocked(value)) return;
    asked.push_back(value);
    lastBlock = value;
    --nrLeft;
}

void DefaultRandomRule::removeBlock(int value) {
    auto it = std::find(asked.begin(), asked.end(), value);
    if (it != asked.end()) asked.erase(it);
    ++nrLeft;
}

void DefaultRandomRule::Reset() {
    asked.clear();
    nrLeft = initialNrLeft;
}

}  // namespace KavoUtils::GameUtil
