#pragma once
// Whole-file writes that a crash cannot tear: the new text goes to a temporary file in the same
// folder, is synced to disk, and is renamed over the old file.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct AtomicFile {
    /// Replaces the file at `path` with `contents` so that, whenever the process or the machine
    /// stops, the file holds either its old or its new contents. The folder must exist. Returns
    /// false and sets `error` ("path: reason") on failure; the old file is then left as it was.
    /// Thread-safe for different paths; two writers of one path each leave a whole file.
    static bool write(const std::string& path, std::string_view contents, std::string& error);
    /// Files the application reads whole are small; a larger one is refused rather than read.
    static constexpr std::size_t MAX_READ_BYTES = 4u << 20;

    /// Reads the whole file into `contents`. Only a regular file (or a link to one) of at most
    /// `maxBytes` is read; a folder, a pipe, a device, a larger file or any error gives false with
    /// `error` set ("path: reason"). Never blocks on a pipe and never throws.
    static bool read(const std::string& path, std::string& contents, std::string& error,
                     std::size_t maxBytes = MAX_READ_BYTES);
    /// Removes temporary files that an earlier process left beside `path` when it was killed in
    /// the middle of a write. Safe to call at any time; a write in flight elsewhere may then fail
    /// once, which its caller reports and retries.
    static void removeStaleTemporaries(const std::string& path);
};

}  // namespace engine
