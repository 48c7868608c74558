#pragma once
// Crash-report metadata: key and value recorded for the next crash report.

#include <string>

namespace KavoUtils::Interface {

struct CrashMetadata {
    static void set(const std::string& key, const std::string& value);
};

}  // namespace KavoUtils::Interface
