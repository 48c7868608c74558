#pragma once
// Free space on the file system that holds a path.

#include <cstdint>
#include <string>

namespace engine {

struct FreeSpace {
    /// Bytes an unprivileged user may still write on the file system of `path` (a file or a
    /// folder that exists); -1 when it cannot be measured.
    static std::int64_t bytesAvailable(const std::string& path);
    /// The same as a success flag and a value.
    static bool tryGet(const std::string& path, std::int64_t& bytes);
};

}  // namespace engine
