/*
 * Asks statvfs for the blocks open to unprivileged users and turns them into a byte count.
 */
#include "engine/platform/FreeSpace.h"

#include <sys/statvfs.h>

#include <limits>

namespace engine {

std::int64_t FreeSpace::bytesAvailable(const std::string& path) {
    std::int64_t bytes = -1;
    return tryGet(path, bytes) ? bytes : -1;
}

// `bytes` is written only on success; an empty path fails before the system call.
bool FreeSpace::tryGet(const std::string& path, std::int64_t& bytes) {
    struct statvfs info {};
    if (path.empty() || statvfs(path.c_str(), &info) != 0) return false;
    // Both factors are 64-bit: a large disk overflows 32 bits many times over.
    const unsigned long long available =
        static_cast<unsigned long long>(info.f_bavail) *
        static_cast<unsigned long long>(info.f_frsize ? info.f_frsize : info.f_bsize);
    constexpr auto maxBytes = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    // Capping first keeps the cast from turning a huge count into a negative number.
    bytes = static_cast<std::int64_t>(available > maxBytes ? maxBytes : available);
    return true;
}

}  // namespace engine
