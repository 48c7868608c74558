#pragma once
// The current call stack as text, one frame a line ("at function+0x1d (module)"), and the filter
// that takes the logging subsystem's own frames out of it.

#include <string>
#include <string_view>

namespace KavoUtils::Common::Logging {

class StackTrace {
public:
    /// The calling thread's stack, innermost frame first, lines joined by "\n". Symbol names are
    /// looked up once per code address and remembered. Empty where the platform cannot unwind.
    static std::string Current();
    /// Normalises line ends to "\n", trims leading white space from each line and drops the
    /// lines that begin with "at KavoUtils::Common::Logging" (the logging code itself, this
    /// accessor included) or are a frame of the stack walker itself; the rest joined by "\n".
    static std::string Filter(std::string_view stackTrace);
    /// `Filter(Current())`, with each frame's filtered line remembered per code address.
    static std::string CurrentFiltered();

    /// One frame's text, remembered per code address (opaque outside the implementation).
    struct Frame;

private:
    // A member, not a file-local helper, so that its own frame is named and filtered out.
    static int CaptureFrames(void** addresses, const Frame** frames);
};

}  // namespace KavoUtils::Common::Logging
