#pragma once
// Whole-file writes that a crash cannot tear: the new text goes to a temporary file in the same
// folder, is synced to disk, and is renamed over the old file.

#include <string>
#include <string_view>

namespace engine {

struct AtomicFile {
    /// Replaces the file at `path` with `contents` so that, whenever the process or the machine
    /// stops, the file holds either its old or its new contents. The folder must exist. Returns
    /// false and sets `error` ("path: reason") on failure; the old file is then left as it was.
    /// Thread-safe for different paths; two writers of one path each leave a whole file.
    static bool write(const std::string& path, std::string_view contents, std::string& error);
    /// Reads the whole file into `contents`. False (with `error` set) when it cannot be read.
    static bool read(const std::string& path, std::string& contents, std::string& error);
    /// Removes temporary files that an earlier process left beside `path` when it was killed in
    /// the middle of a write. Safe to call at any time; a write in flight elsewhere may then fail
    /// once, which its caller reports and retries.
    static void removeStaleTemporaries(const std::string& path);
};

}  // namespace engine
