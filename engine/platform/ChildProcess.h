#pragma once
// Child processes started from an argument vector (never through a shell), with their output
// read on a reader thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One child process. Its standard input is /dev/null; standard output and error are pipes read
/// by a reader thread of this object, line by line. Destroying a running process kills it and
/// waits for it, so no child outlives its owner unnoticed.
class ChildProcess {
public:
    /// Called on the reader thread with each line (without its line break); post to the main
    /// thread (MainThread::post) for anything that touches the scene.
    using LineHandler = std::function<void(const std::string& line)>;

    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Set before `start`.
    void onStdout(LineHandler handler);
    void onStderr(LineHandler handler);
    /// Set before `start`: a carriage return alone also ends a line, so a tool that redraws
    /// its progress meter in place ("\r" between readings) is heard at every reading, not once
    /// at its end. A "\r\n" still ends one line.
    void setCarriageReturnEndsLine(bool ends);

    /// Starts `program` (looked up in PATH when it has no '/') with `arguments` as its argv[1..],
    /// in `workingDirectory` ("" = ours). False (logged) when it cannot be started or one is
    /// already running on this object.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory = "");
    /// True from a successful start until the child has exited.
    bool isRunning();
    /// Blocks until the child has exited and its output is read; the exit code (see `exitCode`).
    int wait();
    /// Waits at most `seconds`; true when it has exited.
    bool waitFor(double seconds);
    /// Ends the child at once (SIGKILL). It still has to be waited for, which `wait` does.
    void kill();

    /// Exit status of a child that exited normally; 128 + signal number when a signal ended it;
    /// -1 while running or never started.
    int exitCode() const;
    /// All output read so far.
    std::string standardOutput() const;
    std::string standardError() const;
    /// Process id, 0 when not started.
    int pid() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
