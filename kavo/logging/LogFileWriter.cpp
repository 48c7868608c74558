/*
 * Writes log entries to a file named after a base name and the time of its creation. CreateFile
 * must run before Write: it deletes old files when their count is guarded, picks a free name and
 * opens the stream. Write builds an entry from time stamp, text and call stack and puts it into
 * the file under _WriteLock. isUsable_ turns writing off after a failure or after Dispose, which
 * the application's quitting event also calls. Failures are reported to the console, and
 * tReporting keeps such a report out of the writer that made it.
 */
#include "kavo/logging/LogFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Console.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "kavo/logging/StackTrace.h"

namespace KavoUtils::Common::Logging::File {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr std::string_view kLineEnd = "\r\n";
#else
constexpr std::string_view kLineEnd = "\n";
#endif

// The writer that is reporting its own failure on this thread. The report goes to the console,
// is captured and comes back to the file logger on the same thread; that writer must not take it.
thread_local const LogFileWriter* tReporting = nullptr;

std::tm LocalTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

std::string FormatLocalTime(const char* format) {
    const std::tm tm = LocalTime(std::time(nullptr));
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

// "[HH-mm-ss]" for now; formatted once per second per thread.
const std::string& LineStamp() {
    // No current time equals -1, so a thread's first call formats. The returned reference is to
    // the thread's own string, which a later call may change.
    thread_local std::time_t last = -1;
    thread_local std::string stamp;
    const std::time_t now = std::time(nullptr);
    if (now != last) {
        last = now;
        const std::tm tm = LocalTime(now);
        char buffer[16];
        const std::size_t n = std::strftime(buffer, sizeof buffer, "[%H-%M-%S]", &tm);
        stamp.assign(buffer, n);
    }
    return stamp;
}

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The names CreateFile gives its files, whole: base + "_dd-MM-yyyy-HH-mm-ss" (+ "_N") + ".log".
// The file-count guard deletes nothing else, so a user's "holiday_GENERAL_plan.log" beside the
// logs is never taken for one.
bool MatchesGuardPattern(const std::string& name, const std::string& base) {
    std::string_view rest(name);
    if (!rest.starts_with(base + "_") || !rest.ends_with(".log")) return false;
    // For base "GENERAL" and "GENERAL_05-03-2024-14-07-09_2.log" this keeps 33 - 7 - 1 - 4 = 21
    // characters: the 19 of the stamp and "_2". The prefix ends in an underscore and ".log" has
    // none, so the two cannot overlap and the length cannot drop below zero.
    rest = rest.substr(base.size() + 1, rest.size() - base.size() - 1 - 4);
    static constexpr std::string_view stamp = "00-00-0000-00-00-00";
    if (rest.size() < stamp.size()) return false;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if (stamp[i] == '0' ? !std::isdigit(static_cast<unsigned char>(rest[i])) : rest[i] != '-')
            return false;
    rest.remove_prefix(stamp.size());
    if (rest.empty()) return true;
    if (rest.size() < 2 || rest[0] != '_') return false;
    for (char c : rest.substr(1))
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

struct ReportScope {
    // Saves the previous writer because reports can nest: a second writer may fail while taking
    // the first one's report, and the first must be marked again afterwards.
    explicit ReportScope(const LogFileWriter* writer) : previous(tReporting) { tReporting = writer; }
    ~ReportScope() { tReporting = previous; }
    const LogFileWriter* previous;
};

}  // namespace

LogFileWriter::LogFileWriter(std::string baseFileName) : baseFileName_(std::move(baseFileName)) {
    // However the application ends (quit button, Escape, closed window, signal), the file is
    // flushed and closed while the process still runs its normal exit.
    engine::Application::quitting().add([this] { Dispose(); }, this);
}

LogFileWriter::~LogFileWriter() {
    engine::Application::quitting().removeKey(this);
    std::lock_guard lock(_WriteLock);
    if (Writer) std::fclose(Writer);
    Writer = nullptr;
}

void LogFileWriter::Dispose() {
    // The exchange lets one caller through, so quitting and an explicit call cannot both close the
    // stream.
    if (isDisposed_.exchange(true)) return;
    std::lock_guard lock(_WriteLock);
    isUsable_ = false;
    if (Writer) {
        std::fflush(Writer);
        std::fclose(Writer);
        Writer = nullptr;
    }
}

std::string LogFileWriter::FullFilePath() const {
    std::lock_guard lock(_WriteLock);
    return fullFilePath_;
}

std::string LogFileWriter::GetDefaultLogFolder() {
    return engine::Paths::persistentDataPath();
}

std::string LogFileWriter::WriteTag(const Tags& tags, std::string_view message) const {
    if (tags.empty()) return std::string(message);
    std::string text;
    for (const std::string& tag : tags) {
        text += '[';
        // Changes ASCII letters only, independent of the locale. Tags "Net" and "error" with
        // message "lost" give "[NET][ERROR] lost".
        for (char c : tag) text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        text += ']';
    }
    text += ' ';
    text += message;
    return text;
}

void LogFileWriter::Write(const Tags& tags, std::string_view message) {
    if (tReporting == this) return;
    Write(WriteTag(tags, message));
}

void LogFileWriter::Write(std::string_view text) {
    if (tReporting == this) return;
    if (!createWasCalled_.load()) {
        Report(true, "CreateFile should be called before Write (" + baseFileName_ + ")");
        return;
    }
    // A cheap early exit before the stack is collected. It is tested again under the lock, since
    // Dispose or a failed write on another thread may come in between.
    if (!isUsable_.load()) return;

    const std::string stack = StackTrace::CurrentFiltered();
    const std::string& stamp = LineStamp();
    std::string line;
    line.reserve(stamp.size() + text.size() + stack.size() + 4);
    line += stamp;
    line += text;
    line += '\n';
    line += stack;
    line += '\n';
    line += kLineEnd;

    std::string error;
    {
        std::lock_guard lock(_WriteLock);
        if (!isUsable_.load() || !Writer) return;
        errno = 0;
        const bool written = std::fwrite(line.data(), 1, line.size(), Writer) == line.size();
        const bool flushed = written && std::fflush(Writer) == 0;
        if (!flushed) {
            const int code = errno;
            // A non-empty error is also the signal to report below, so it gets a text even when
            // errno stayed 0.
            error = code ? std::strerror(code) : "write failed";
            // Marked before the lock is released: every later entry, on any thread, is dropped
            // without touching the file again, and the report below cannot come back in here.
            isUsable_ = false;
        }
    }
    if (!error.empty())
        Report(false,
               "Error during file writing (" + baseFileName_ + ") - " + error + " - " + std::string(text));
}

void LogFileWriter::CreateFile() {
    // Set before anything can fail, so that after a failed creation Write drops entries quietly
    // through isUsable_ and does not complain about a missing CreateFile.
    createWasCalled_ = true;
    const std::string folder = FolderPath();
    if (IsBlank(baseFileName_) || IsBlank(folder)) {
        isUsable_ = false;
        Report(false, "BaseFileName or FolderPath is null or empty (" + baseFileName_ + ")");
        return;
    }
    const std::string stem = baseFileName_ + "_" + FormatLocalTime("%d-%m-%Y-%H-%M-%S");
    if (!EnforceFileCountGuard()) {
        isUsable_ = false;
        Report(false, "Failed to enforce file count guard, will not log to file (" + baseFileName_ + ")");
        return;
    }

    std::error_code ec;
    const fs::path dir(folder);
    bool failed = false;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        // The return value of create_directories is also false when the folder already existed, so
        // the error code and a second look decide.
        failed = static_cast<bool>(ec) || !fs::is_directory(dir, ec);
    }
    if (!failed) {
        std::string chosen;
        const fs::path first = dir / (stem + ".log");
        if (!fs::exists(first, ec) && !ec) {
            chosen = first.string();
        } else {
            // Tries "_1" to "_10" when the plain name is taken, for example by another start in
            // the same second. A name whose check fails with an error counts as taken.
            for (int i = 1; i <= 10 && chosen.empty(); ++i) {
                const fs::path candidate = dir / (stem + "_" + std::to_string(i) + ".log");
                if (!fs::exists(candidate, ec) && !ec) chosen = candidate.string();
            }
            if (chosen.empty()) {
                isUsable_ = false;
                Report(false, "Failed to find available file name (" + baseFileName_ + ")");
                return;
            }
        }
        failed = !OpenFile(chosen);
    }
    if (failed) {
        isUsable_ = false;
        Report(false, "Error during file creation (" + baseFileName_ + ")");
    }
}

bool LogFileWriter::OpenFile(const std::string& path) {
#ifdef __GLIBC__
    const char* mode = "abe";  // close on exec: child processes must not inherit the log file
#else
    const char* mode = "ab";
#endif
    // Opened for appending, so a file that appeared under this name since the check is extended
    // and not emptied.
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) return false;
    // Every entry is flushed at once anyway: unbuffered, it goes to the file in one write
    // without being copied into the stream's buffer first.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::lock_guard lock(_WriteLock);
    if (Writer) std::fclose(Writer);
    Writer = file;
    fullFilePath_ = path;
    // A writer disposed before this point stays unusable. A Dispose that comes later waits for the
    // lock and then closes this stream.
    isUsable_ = !isDisposed_.load();
    return true;
}

bool LogFileWriter::EnforceFileCountGuard() {
    if (!GuardFileCount()) return true;
    std::error_code ec;
    const fs::path dir(FolderPath());
    // A missing folder holds nothing to delete and passes; a folder that cannot be examined fails
    // the guard.
    if (!fs::exists(dir, ec)) return !ec;

    struct Entry {
        fs::file_time_type time;
        fs::path path;
    };
    std::vector<Entry> files;
    fs::directory_iterator it(dir, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        const std::string name = it->path().filename().string();
        if (!MatchesGuardPattern(name, baseFileName_)) continue;
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const fs::file_time_type time = it->last_write_time(entryError);
        if (entryError) return false;
        files.push_back({time, it->path()});
    }
    if (ec) return false;

    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) {
        // Oldest first; equal times are ordered by path, so the choice of files to delete is
        // definite.
        return a.time != b.time ? a.time < b.time : a.path < b.path;
    });
    const std::size_t max = static_cast<std::size_t>(std::max(MaxFileCount(), 0));
    if (files.size() >= max) {
        // Makes room for the file about to be created: with max 5 and 7 files, 7 - 5 + 1 = 3 are
        // deleted and 4 remain. With max 0 the sum would be one more than there are files, which
        // the minimum cuts back.
        const std::size_t excess = std::min(files.size(), files.size() - max + 1);
        for (std::size_t i = 0; i < excess; ++i) {
            fs::remove(files[i].path, ec);
            if (ec) return false;
        }
    }
    return true;
}

void LogFileWriter::Report(bool error, const std::string& message) {
    // Must surround the console call, because the captured message returns on this thread before
    // that call ends.
    ReportScope scope(this);
    if (error)
        engine::Console::error(message);
    else
        engine::Console::warning(message);
}

}  // namespace KavoUtils::Common::Logging::File
