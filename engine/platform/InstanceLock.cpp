#include "engine/platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

namespace engine {

namespace {
// The descriptors stay open for the life of the process: closing one would drop its lock.
std::map<std::string, int>& held() {
    static std::map<std::string, int> fds;
    return fds;
}
}  // namespace

InstanceLock::Result InstanceLock::acquire(const std::string& path, int& ownerPid, std::string& error) {
    ownerPid = 0;
    if (held().count(path)) return Result::Acquired;
    // Close on exec: a started helper (the desktop's opener) must not keep the lock alive.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = path + ": cannot open the lock file: " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            if (n > 0) ownerPid = std::atoi(text);
            ::close(fd);
            return Result::HeldByAnother;
        }
        ::close(fd);
        error = path + ": cannot lock: " + std::strerror(reason);
        return Result::Failed;
    }
    // Only bringing the window forward needs the id: the lock holds without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    // Until the runtime answers the request, a second start's signal must not end this process.
    struct sigaction current {};
    if (::sigaction(SIGUSR1, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGUSR1, SIG_IGN);
    held()[path] = fd;
    return Result::Acquired;
}

void InstanceLock::askToShowWindow(int pid) {
    if (pid > 0 && pid != ::getpid()) ::kill(pid, SIGUSR1);
}

}  // namespace engine
