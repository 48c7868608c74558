#pragma once
// A table of user-facing texts by label.

#include <string>

namespace KavoUtils::Interface {

class ILanguageTable {
public:
    virtual ~ILanguageTable() = default;
    /// The text of `token`; "" with the warning "Invalid language label!" for an unknown label.
    virtual std::string getText(const std::string& token) = 0;
};

}  // namespace KavoUtils::Interface
