#pragma once
// What the loggers need from an exception that C++ exceptions do not carry themselves: a text
// form with the exception's type, and the tags its reporter attached.

#include <exception>
#include <optional>
#include <string>
#include <type_traits>

#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging {

class ExceptionInfo {
public:
    /// The exception as a pointer that keeps its dynamic type. Inside the handler that caught
    /// `e` this is the caught exception itself; elsewhere a copy of `e` as an E.
    template <class E>
    static std::exception_ptr Capture(const E& e) {
        static_assert(std::is_base_of_v<std::exception, E>, "ExceptionInfo::Capture: E must be an exception");
        if (std::exception_ptr inFlight = InFlight(&e)) return inFlight;
        return std::make_exception_ptr(e);
    }
    /// "type: message", followed by each nested exception on a line of its own ("---> type: message").
    /// Empty for a null pointer.
    static std::string Text(const std::exception_ptr& exception);
    /// The exception's own message (`what()`), "unknown exception" for one that is no std::exception.
    static std::string Message(const std::exception_ptr& exception);
    /// The demangled type name ("std::runtime_error").
    static std::string TypeName(const std::exception_ptr& exception);

    /// Keeps `tags` beside the exception object, as the exception's own data would. Only the most
    /// recent exceptions are remembered (a small bounded store), so this is for reporting only.
    static void SetTags(const std::exception_ptr& exception, const Tags& tags);
    /// The tags kept for this exception object, if any.
    static std::optional<Tags> GetTags(const std::exception_ptr& exception);

private:
    static std::exception_ptr InFlight(const std::exception* e);
};

}  // namespace KavoUtils::Common::Logging
