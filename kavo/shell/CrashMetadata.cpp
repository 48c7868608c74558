#include "kavo/shell/CrashMetadata.h"

#include "engine/core/Console.h"

namespace KavoUtils::Interface {

// This build has no crash reporter; the metadata goes to the log, where a report would find it.
void CrashMetadata::set(const std::string& key, const std::string& value) {
    engine::Console::log("Crash metadata " + key + " = " + value);
}

}  // namespace KavoUtils::Interface
