#pragma once
// One log file per run: named after a base name and the start time, at most a fixed number of
// them kept in the folder, each line stamped with the time and the call stack.

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging::File {

class LogFileWriter {
public:
    /// A writer opens nothing on creation; a derived class calls `CreateFile()` in its constructor.
    /// Created on the main thread: it subscribes `Dispose` to the application's quitting event.
    explicit LogFileWriter(std::string baseFileName);
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;
    virtual ~LogFileWriter();

    /// Flushes and closes the file, once; the writer writes nothing afterwards.
    virtual void Dispose();
    /// The tags this writer takes (a custom writer needs some); none for the general writer.
    virtual std::optional<std::set<std::string>> HandledTags() const = 0;
    /// Whether old files of this base name are deleted so that at most `MaxFileCount` remain.
    virtual bool GuardFileCount() const = 0;
    virtual int MaxFileCount() const = 0;
    virtual std::string FolderPath() const = 0;
    /// Writes one entry with these tags. Thread-safe; entries never interleave.
    virtual void Write(const Tags& tags, std::string_view message);
    /// As AbstractLogger::WriteTag, with every tag in upper case.
    virtual std::string WriteTag(const Tags& tags, std::string_view message) const;

    /// Opens base name + "_" + "dd-MM-yyyy-HH-mm-ss" + ".log" in `FolderPath()` (with "_1" ... "_10"
    /// before ".log" when taken), after deleting the oldest files over the count. Failures are
    /// reported as console warnings and leave the writer unusable.
    void CreateFile();
    /// Deletes the oldest files of this base name so that a new one keeps the count at most
    /// `MaxFileCount()`. False when listing or deleting failed.
    bool EnforceFileCountGuard();
    /// Writes "[HH-mm-ss]" + text, a line feed, the call stack without the logging frames and an
    /// empty line, flushed at once. A write error makes the writer unusable for the rest of the run.
    void Write(std::string_view text);
    /// The application's persistent data folder.
    static std::string GetDefaultLogFolder();

    const std::string& BaseFileName() const { return baseFileName_; }
    bool IsUsable() const { return isUsable_.load(); }
    bool CreateWasCalled() const { return createWasCalled_.load(); }
    bool IsDisposed() const { return isDisposed_.load(); }
    /// Path of the open file; empty when none was opened.
    std::string FullFilePath() const;

private:
    bool OpenFile(const std::string& path);
    /// Reports a failure of this writer to the console. The report is captured and comes back
    /// to the file logger on this thread; this writer ignores it so it never feeds itself.
    void Report(bool error, const std::string& message);

    const std::string baseFileName_;
    std::atomic<bool> isUsable_{false};
    std::atomic<bool> createWasCalled_{false};
    std::atomic<bool> isDisposed_{false};
    mutable std::mutex _WriteLock;  // guards Writer and fullFilePath_
    std::FILE* Writer = nullptr;
    std::string fullFilePath_;
};

}  // namespace KavoUtils::Common::Logging::File
