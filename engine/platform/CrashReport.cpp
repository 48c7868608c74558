/*
 * Keeps a process-wide key-value map behind one mutex, mirrors each write to the console log and
 * hands readers a copy.
 */
#include "engine/platform/CrashReport.h"

#include <mutex>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {
std::mutex g_lock;
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    static const ProcessState::Registrar registrar{"CrashReport", &CrashReport::clear};
    return v;
}
}  // namespace

void CrashReport::setMetadata(const std::string& key, const std::string& value) {
    {
        std::lock_guard guard(g_lock);
        values()[key] = value;
    }
    // Logged after the lock is released, so a console handler that records metadata itself does
    // not deadlock on the non-recursive mutex.
    Console::log("CRASH_REPORT: " + key + " = " + value);
}

std::map<std::string, std::string> CrashReport::metadata() {
    std::lock_guard guard(g_lock);
    return values();
}

void CrashReport::clear() {
    std::lock_guard guard(g_lock);
    values().clear();
}

}  // namespace engine
