/*
 * Works out which element of the chapter interface an action stands for: parse turns away actions
 * without an element, takes the number from the end of the target and picks the kind from type and
 * subtype. No state is kept between calls.
 */
#include "kavo/product/InterfaceActionNameParser.h"

#include <climits>
#include <stdexcept>

#include "kavo/product/VirtualElement.h"

namespace KavoUtils::Interface::InterfacePlayList {

using CapitolInterface::CapElementType;

int InterfaceActionNameParser::trailingNumber(const std::string& target) {
    std::size_t start = target.size();
    while (start > 0 && target[start - 1] >= '0' && target[start - 1] <= '9') --start;
    if (start == target.size()) return -1;
    // An empty target has already returned -1 above, so start at 0 here means digits from end to
    // end.
    if (start == 0)
        throw std::out_of_range("Action target \"" + target +
                                "\" is only digits; a target must begin with a non-digit character");
    // The longest ending that still reads as a 32-bit number.
    long long value = 0, place = 1;
    int result = 0;
    for (std::size_t i = target.size(); i > start; --i) {
        // Digits are added from the right: "cap1game3" gives 3, and "a2147483648" gives 147483648,
        // the last value that fitted before the leading 2 went past INT_MAX.
        value += (target[i - 1] - '0') * place;
        if (value > INT_MAX) break;
        result = static_cast<int>(value);
        if (place > LLONG_MAX / 10) break;
        place *= 10;
    }
    return result;
}

std::shared_ptr<CapitolInterface::IElement> InterfaceActionNameParser::parse(const InterfaceAction& action) {
    if (action.type == ActionType::NONE || action.subType == ActionSubType::NON_VISUAL) return nullptr;
    const int number = trailingNumber(action.target);
    const CapElementType kind = action.type == ActionType::MOVIE && action.subType == ActionSubType::PART
                                    ? CapElementType::LESSON
                                    : CapElementType::GAME;
    return std::make_shared<VirtualElement>(kind, number);
}

}  // namespace KavoUtils::Interface::InterfacePlayList
