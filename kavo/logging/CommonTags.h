#pragma once
// Tags shared by the code that reports and the loggers that look for them.

namespace KavoUtils::Common::Logging {

struct CommonTags {
    /// Save-file events; the online logger takes every message carrying it.
    static constexpr const char* FILE_TAG = "SAVE_FILE";
    /// Looked for on errors and exceptions by the online logger.
    static constexpr const char* CRITICAL = "CRITICAL";
};

}  // namespace KavoUtils::Common::Logging
