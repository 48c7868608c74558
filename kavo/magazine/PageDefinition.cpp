/*
 * Answers questions about one spread by scanning its page numbers; a spread without numbers gives
 * an empty string and false from each query.
 */
#include "kavo/magazine/PageDefinition.h"

#include <algorithm>

namespace KavoUtils::Interface::VirtualRevista {

std::string PageDefinition::ToString() const {
    std::string s;
    for (std::size_t i = 0; i < pageNumbers.size(); ++i) {
        if (i) s += '-';
        s += std::to_string(pageNumbers[i]);
    }
    return s;
}

bool PageDefinition::lessThan(int pageNumber) const {
    // One smaller number is enough: for spread 12-13 and pageNumber 13 this is true through 12,
    // although the spread also contains 13.
    return std::any_of(pageNumbers.begin(), pageNumbers.end(), [&](int p) { return p < pageNumber; });
}

bool PageDefinition::greaterThan(int pageNumber) const {
    return std::any_of(pageNumbers.begin(), pageNumbers.end(), [&](int p) { return p > pageNumber; });
}

bool PageDefinition::contains(int pageNumber) const {
    return std::find(pageNumbers.begin(), pageNumbers.end(), pageNumber) != pageNumbers.end();
}

}  // namespace KavoUtils::Interface::VirtualRevista
