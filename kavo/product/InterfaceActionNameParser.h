#pragma once
// The element an action belongs to: its kind from the action, its number from the target's end.

#include "kavo/product/InterfaceAction.h"

namespace KavoUtils::Interface::InterfacePlayList {

class InterfaceActionNameParser : public IInterfaceActionNameParser {
public:
    /// Null for a NONE action or a NON_VISUAL one. Otherwise LESSON for a PART movie, GAME for
    /// every other action, numbered by the run of digits that ends the target (-1 without one).
    /// Raises std::out_of_range for a target made only of digits: targets begin with a non-digit.
    std::shared_ptr<CapitolInterface::IElement> parse(const InterfaceAction& action) override;
    /// The number of the digits ending `target` (-1 without a final digit); the same error.
    static int trailingNumber(const std::string& target);
};

}  // namespace KavoUtils::Interface::InterfacePlayList
