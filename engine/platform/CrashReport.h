#pragma once
// Metadata attached to crash reports (the scene being loaded, ...).

#include <map>
#include <string>

namespace engine {

struct CrashReport {
    /// Records `value` under `key` (replacing an earlier one) and logs it as
    /// "CRASH_REPORT: key = value". This build has no crash-report service; the log is the record.
    static void setMetadata(const std::string& key, const std::string& value);
    /// The metadata recorded so far.
    static std::map<std::string, std::string> metadata();
    /// Tests: forgets everything.
    static void clear();
};

}  // namespace engine
