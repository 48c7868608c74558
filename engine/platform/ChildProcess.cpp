/*
 * Spawns a program with its output going into two pipes, which a reader thread polls, collects as
 * text and cuts into lines for the handlers. The child's exit and the end of its output are
 * tracked apart, since something the child started can keep the pipes open after it is gone.
 * Waiting therefore reaps the child first and joins the reader second, with a wake pipe to stop a
 * reader that would wait on. The mutex covers only the collected texts; handlers and line mode are
 * read without it and must be set before the start. One object can run several children, one after
 * another.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Console.h"

extern char** environ;

namespace engine {

struct ChildProcess::Impl {
    LineHandler outHandler, errHandler;
    bool carriageReturnEndsLine = false;  // set before the reader starts
    // Stays set after the child is reaped, so `reaped` must be checked before signalling it: the
    // system may have given the number to another process.
    pid_t pid = 0;
    bool reaped = false;
    int status = -1;
    std::thread reader;
    std::atomic<bool> readerDone{true};
    int wakePipe[2] = {-1, -1};  // written to stop a reader that a grandchild keeps waiting

    mutable std::mutex lock;  // guards the texts below, written by the reader
    std::string outText, errText;

    // Runs on the reader thread and owns both descriptors, closing each exactly once. Ends when
    // both streams have ended, the wake pipe has a byte or poll fails.
    void readAll(int outFd, int errFd) {
        // The unfinished last line of each stream: index 0 is standard output, 1 standard error.
        std::string pending[2];
        bool afterCR[2] = {false, false};
        pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        int open = 2;
        char buf[4096];
        while (open > 0) {
            if (poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[2].revents & POLLIN) break;
            for (int i = 0; i < 2; ++i) {
                // A hang-up is still answered with a read, as the pipe may hold unread data; only
                // a read of 0 bytes marks the end.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ::close(fds[i].fd);
                    // poll skips negative descriptors, so the other stream can go on alone.
                    fds[i].fd = -1;
                    --open;
                    // A last line without a line break is delivered when its stream ends.
                    if (!pending[i].empty()) deliver(i, pending[i]);
                    pending[i].clear();
                    continue;
                }
                {
                    // Held for the append only, so a handler can call `standardOutput` without a
                    // deadlock.
                    std::lock_guard guard(lock);
                    (i == 0 ? outText : errText).append(buf, static_cast<std::size_t>(n));
                }
                pending[i].append(buf, static_cast<std::size_t>(n));
                std::size_t start = 0, nl;
                const char* breaks = carriageReturnEndsLine ? "\r\n" : "\n";
                while ((nl = pending[i].find_first_of(breaks, start)) != std::string::npos) {
                    // For "10%\r\n" the "\r" delivers "10%" and the "\n" right behind it is
                    // skipped here. `afterCR` outlives the read, so this also works when the two
                    // bytes arrive in separate reads.
                    if (carriageReturnEndsLine && afterCR[i] && nl == start && pending[i][nl] == '\n') {
                        // The second half of a "\r\n" that ended the previous line.
                        afterCR[i] = false;
                        start = nl + 1;
                        continue;
                    }
                    std::string line = pending[i].substr(start, nl - start);
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    afterCR[i] = pending[i][nl] == '\r';
                    deliver(i, line);
                    start = nl + 1;
                }
                // Keeps the unfinished tail for the next read: "ab\ncd" delivers "ab" and leaves
                // "cd".
                pending[i].erase(0, start);
            }
        }
        for (int i = 0; i < 2; ++i)
            if (fds[i].fd >= 0) ::close(fds[i].fd);
        readerDone = true;
    }

    void deliver(int stream, const std::string& line) {
        const LineHandler& handler = stream == 0 ? outHandler : errHandler;
        if (!handler) return;
        // An exception leaving the thread function would end the whole process, so standard ones
        // are logged and reading goes on.
        try {
            handler(line);
        } catch (const std::exception& e) {
            Console::exception(e);
        }
    }

    // Collects the exit status at most once per child. Without `block`, a child that still runs
    // gives 0 from waitpid and nothing changes.
    void reap(bool block) {
        if (pid <= 0 || reaped) return;
        int st = 0;
        pid_t r;
        do {
            r = waitpid(pid, &st, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid) {
            reaped = true;
            // An exit with 3 gives 3; an end by SIGKILL (9) gives 137.
            status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
        } else if (r < 0) {
            reaped = true;  // not our child any more (ECHILD): nothing left to wait for
        }
    }

    // Call it only once the child is reaped, or a live child's output would be cut off after the
    // grace period. It must not run on the reader thread, which cannot join itself.
    void joinReader() {
        if (!reader.joinable()) return;
        // The child is gone, but something it started may still hold its output open: give the
        // reader a moment to drain what is there, then stop it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!readerDone && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!readerDone && wakePipe[1] >= 0) {
            const char c = 1;
            [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &c, 1);
        }
        reader.join();
    }

    ~Impl() {
        for (int fd : wakePipe)
            if (fd >= 0) ::close(fd);
    }
};

ChildProcess::ChildProcess() : impl_(std::make_unique<Impl>()) {}

// A child that has already exited is only reaped, not signalled. The reader is joined before the
// Impl is freed because its thread uses a raw pointer to it.
ChildProcess::~ChildProcess() {
    if (impl_->pid > 0 && !impl_->reaped) {
        impl_->reap(false);
        if (!impl_->reaped) {
            ::kill(impl_->pid, SIGKILL);
            impl_->reap(true);
        }
    }
    impl_->joinReader();
}

void ChildProcess::onStdout(LineHandler handler) {
    impl_->outHandler = std::move(handler);
}
void ChildProcess::onStderr(LineHandler handler) {
    impl_->errHandler = std::move(handler);
}
void ChildProcess::setCarriageReturnEndsLine(bool ends) {
    impl_->carriageReturnEndsLine = ends;
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
    if (impl_->pid > 0 && !impl_->reaped) {
        Console::error("PROCESS: " + program + " not started: this process object still runs one");
        return false;
    }
    // Assigning a new thread over one still joinable would terminate the process, and the old
    // reader must not write into the texts cleared below.
    impl_->joinReader();
    impl_->pid = 0;
    impl_->reaped = false;
    impl_->status = -1;
    {
        std::lock_guard guard(impl_->lock);
        impl_->outText.clear();
        impl_->errText.clear();
    }

    if (impl_->wakePipe[0] < 0 && pipe2(impl_->wakePipe, O_CLOEXEC) != 0) {
        Console::error("PROCESS: " + program + " not started: " + std::strerror(errno));
        return false;
    }
    // A byte that stopped the previous reader is still in the pipe, as that reader never reads it,
    // and would stop the new one at once. Non-blocking mode lets the loop end when the pipe is
    // empty.
    char drain[16];
    fcntl(impl_->wakePipe[0], F_SETFL, O_NONBLOCK);
    while (::read(impl_->wakePipe[0], drain, sizeof drain) > 0) {
    }

    // Close-on-exec keeps these descriptors out of other children, whose copies of a write end
    // would hold back the end of output. The dup2 copies made for this child do not carry the
    // flag.
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        Console::error("PROCESS: " + program + " not started: " + std::strerror(errno));
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        Console::error("PROCESS: " + program + " not started: " + std::strerror(errno));
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // Takes effect before the program is executed, so a relative path with a '/' is resolved from
    // the new folder.
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

    // The child starts with default signal handling, whatever this process ignores or blocks.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The pointers refer to the caller's strings, which outlive the spawn call; the list must end
    // with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const bool search = program.find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                          : posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    // The parent's write ends are closed below too: while one stayed open here, the reader would
    // never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        // The spawn functions return their error number, so `rc` is used and not errno.
        Console::error("PROCESS: " + program + " not started: " + std::strerror(rc));
        return false;
    }
    impl_->pid = pid;
    // Cleared before the thread exists; done afterwards, it could overwrite the mark of a reader
    // that had already finished.
    impl_->readerDone = false;
    Impl* impl = impl_.get();
    impl_->reader = std::thread([impl, out = outPipe[0], err = errPipe[0]] { impl->readAll(out, err); });
    return true;
}

bool ChildProcess::isRunning() {
    impl_->reap(false);
    return impl_->pid > 0 && !impl_->reaped;
}

// Before any start there is nothing to reap or join, and the result is -1.
int ChildProcess::wait() {
    impl_->reap(true);
    impl_->joinReader();
    return impl_->status;
}

// Checks every 5 ms and at least once, so 0 seconds just asks whether the child has exited. On
// false the child keeps running; on true, joining the reader can add about half a second.
bool ChildProcess::waitFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (isRunning()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    impl_->joinReader();
    return true;
}

void ChildProcess::kill() {
    if (impl_->pid > 0 && !impl_->reaped) ::kill(impl_->pid, SIGKILL);
}

// Reports what the last reap found and does not query the child itself.
int ChildProcess::exitCode() const {
    return impl_->reaped ? impl_->status : -1;
}

// Returns a copy made under the lock, since the reader may be appending meanwhile.
std::string ChildProcess::standardOutput() const {
    std::lock_guard guard(impl_->lock);
    return impl_->outText;
}

std::string ChildProcess::standardError() const {
    std::lock_guard guard(impl_->lock);
    return impl_->errText;
}

int ChildProcess::pid() const {
    return impl_->pid;
}

}  // namespace engine
