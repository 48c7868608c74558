#pragma once
// An argument that a caller got wrong, naming the parameter.

#include <stdexcept>
#include <string>

namespace KavoUtils::Common {

/// Raised for a bad argument; `what()` is the fixed message, `paramName()` the parameter.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

}  // namespace KavoUtils::Common
