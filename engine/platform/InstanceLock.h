#pragma once
// One running instance per data folder. Two instances writing the same settings and logs would
// silently undo each other's changes (the last writer wins).

#include <string>

namespace engine {

/// An exclusive lock on a file, held by this process until it ends (the system drops it on any
/// exit, a crash included, so a lock is never left stale). The file holds the owner's process id.
struct InstanceLock {
    enum class Result { Acquired, HeldByAnother, Failed };

    /// Takes the lock on `path`, creating the file. HeldByAnother when a running process has
    /// it (`ownerPid` is that process's id, 0 when unknown); Failed with `error` set when the
    /// file cannot be made or locked at all. Taking it again in the same process is Acquired.
    static Result acquire(const std::string& path, int& ownerPid, std::string& error);
    /// Asks the process `pid` to bring its window to the front (the runtime answers it).
    static void askToShowWindow(int pid);
};

}  // namespace engine
