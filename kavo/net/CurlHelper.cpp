/*
 * Runs the command-line curl tool as a child process and turns its meter and exit code into
 * events. A download goes from Init, which clears the target path, to Download, which checks the
 * address, builds the arguments and starts the tool. Meter lines are filtered as they are read and
 * posted to the main thread, where OnToolLine raises progress and remaining time. A monitor
 * routine looks once a frame whether the tool still runs and sets the final state from its exit
 * code. Both reach the helper through a weak pointer to Shared, so it may be destroyed
 * mid-download.
 */
#include "kavo/net/CurlHelper.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/net/NetSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/ChildProcess.h"
#include "engine/runtime/Frames.h"
#include "kavo/common/StandaloneRoutineHost.h"

namespace KavoUtils::Data {

namespace fs = std::filesystem;
using Curl::CurlState;

const char* Curl::ToString(CurlState state) {
    switch (state) {
        case CurlState::NOT_STARTED:
            return "NOT_STARTED";
        case CurlState::WORKING:
            return "WORKING";
        case CurlState::COMPLETED:
            return "COMPLETED";
        case CurlState::NETWORK_ERROR:
            return "NETWORK_ERROR";
        case CurlState::LOCAL_ERROR:
            return "LOCAL_ERROR";
        case CurlState::TOOL_ERROR:
            return "TOOL_ERROR";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "NOT_STARTED";
}

/// What the monitor routine and the reader thread share with the helper, which may go first.
struct CurlHelper::Shared {
    CurlHelper* owner = nullptr;  // main thread; null once the helper is gone
    engine::ChildProcess process;
};

namespace {
// A folder can carry the execute bit too, hence the test for a regular file. The error_code
// overload makes a missing path answer false instead of throwing.
bool isExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// The link names the running binary whatever the working folder is; "" when it cannot be read,
// which makes FindTool skip the application's own folder.
std::string applicationDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// For the log line only: nothing is quoted, and the process itself gets the vector.
std::string joinArgs(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}
}  // namespace

// The copy beside the application wins over PATH, whose folders are then tried in order. With
// "/opt/bin::/usr/bin" the empty middle entry is skipped and /usr/bin/curl is found if /opt/bin
// has none.
std::string CurlHelper::FindTool(const std::string& appDir, const std::string& pathVariable) {
    if (!appDir.empty() && fs::path(appDir).is_absolute()) {
        const fs::path beside = fs::path(appDir) / "Tools" / "curl";
        if (isExecutableFile(beside)) return beside.string();
    }
    std::stringstream folders(pathVariable);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty or relative entry would mean the working folder, where anyone may drop a program.
        if (folder.empty() || folder[0] != '/') continue;
        const fs::path candidate = fs::path(folder) / "curl";
        if (isExecutableFile(candidate)) return candidate.string();
    }
    return {};
}

std::string CurlHelper::CurlBin;

// Each new helper repeats the lookup and overwrites the static CurlBin that all helpers share. A
// missing PATH becomes "", since a std::string must not be built from a null pointer.
CurlHelper::CurlHelper() : shared_(std::make_shared<Shared>()) {
    const char* path = std::getenv("PATH");
    CurlBin = FindTool(applicationDir(), path ? path : "");
    shared_->owner = this;
}

CurlHelper::~CurlHelper() {
    engine::Application::quitting().removeKey(this);
    // Cleared before the kill, so ending the tool here cannot be reported as a state of a helper
    // that is going away.
    shared_->owner = nullptr;
    if (shared_->process.isRunning()) {
        shared_->process.kill();
        shared_->process.wait();
    }
}

// The value is stored before the event, so listeners can read it back through State(). Setting the
// same state twice raises the event twice.
void CurlHelper::State(CurlState state) {
    _State = state;
    StateChanged.invoke(*this);
}

bool CurlHelper::IsAcceptableUrl(const std::string& url) {
    if (url.size() <= 8 || url.compare(0, 8, "https://") != 0) return false;
    // Unsigned on purpose: where char is signed, a byte from 0x80 up would be negative and count
    // as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;  // blanks and control characters
    return url[0] != '-';
}

void CurlHelper::PrepareTargetFile(const std::string& localFile) {
    // No state is set here; Download(bool) turns an empty CurlBin into LOCAL_ERROR.
    if (CurlBin.empty() || !isExecutableFile(CurlBin)) {
        engine::Console::error("[UPDATE]Curl not found");
        return;
    }
    if (localFile.empty()) {
        State(CurlState::LOCAL_ERROR);
        return;
    }
    const fs::path target = fs::absolute(localFile);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // An earlier file has to go because "-C -" makes curl take its resume offset from the size of
    // the target: bytes of another package would be continued instead of replaced.
    if (fs::exists(target, ec)) {
        fs::remove(target, ec);
        if (ec || fs::exists(target)) {
            State(CurlState::LOCAL_ERROR);
            engine::Console::error("[UPDATE]Local file " + target.string() +
                                   " already exists and delete failed!");
        }
    }
}

void CurlHelper::Init(const std::string& url, const std::string& localFile) {
    url_ = url;
    targetFile_ = localFile;
    PrepareTargetFile(localFile);
}

void CurlHelper::Download(const std::string& url, const std::string& localFile, bool debug) {
    Init(url, localFile);
    Download(debug);
}

void CurlHelper::Download(bool debug) {
    if (IsBusy()) return;
    // WORKING comes before the checks, so a refused download shows listeners WORKING and then
    // LOCAL_ERROR, both before this call returns.
    State(CurlState::WORKING);
    if (!IsAcceptableUrl(url_) || targetFile_.empty() || CurlBin.empty()) {
        if (!IsAcceptableUrl(url_))
            engine::Console::error(
                "[UPDATE]Refusing to download from an address that is not a plain https address");
        State(CurlState::LOCAL_ERROR);
        return;
    }
    // An absolute path starts with "/", so a target name that begins with a dash cannot look like
    // an option, and the tool's working folder does not matter.
    currentLocalFile_ = fs::absolute(targetFile_).string();
    // An argument vector, never a shell: no part of the address or the path can become a command.
    // Secure addresses only, also after redirects; a transfer that stalls ends like every other
    // request of the application instead of hanging for good.
    std::vector<std::string> args = {"-C",
                                     "-",
                                     "-L",
                                     "--retry",
                                     "3",
                                     "--retry-delay",
                                     "0",
                                     "--fail",
                                     "--proto",
                                     "=https",
                                     "--proto-redir",
                                     "=https",
                                     "--connect-timeout",
                                     std::to_string(engine::NetSettings::connectTimeoutMs / 1000),
                                     "--speed-limit",
                                     "1",
                                     "--speed-time",
                                     std::to_string(engine::NetSettings::stallTimeoutSeconds)};
    // The tool's --cacert replaces the system's list: it gets both, as the app's own requests do.
    const std::string ca = engine::NetSettings::trustedCaBundleFile();
    if (!ca.empty()) {
        args.push_back("--cacert");
        args.push_back(ca);
    }
    // The one-line bar redraws itself about ten times a second; the full meter only once a
    // second, which leaves a short download with no reading before its end.
    args.push_back("--progress-bar");
    args.push_back(url_);
    args.push_back("-o");
    args.push_back(currentLocalFile_);
    if (debug) engine::Console::log("[UPDATE]Running curl with arguments: " + CurlBin + " " + joinArgs(args));

    // The callbacks and the monitor hold only this weak pointer. A strong one would keep Shared,
    // and the child process in it, alive after the helper.
    std::weak_ptr<Shared> weak = shared_;
    // The tool redraws its meter in place, a carriage return before each reading: each one is
    // a line of its own, heard as it comes.
    shared_->process.setCarriageReturnEndsLine(true);
    shared_->process.onStderr([weak](const std::string& line) {
        // Header lines and the tool's messages are dropped here, before they cost a post to the
        // main thread. OnToolLine parses the accepted line again there.
        if (!ParseProgressLine(line)) return;
        engine::MainThread::post([weak, line] {
            // The helper may have been destroyed between the post and this call, so both the lock
            // and the owner are checked.
            auto shared = weak.lock();
            if (shared && shared->owner) shared->owner->OnToolLine(line);
        });
    });
    // Set before the start, so the elapsed time that EstimateETA gets includes connecting.
    startedAt_ = engine::Time::realtimeSinceStartup();
    lastEta_.clear();
    if (!shared_->process.start(CurlBin, args)) {
        engine::Console::error("[UPDATE]Curl process failed to start");
        State(CurlState::LOCAL_ERROR);
        return;
    }
    // Removing the key first leaves one quit handler per helper, however many downloads it starts.
    engine::Application::quitting().removeKey(this);
    engine::Application::quitting().add(
        [weak] {
            if (auto shared = weak.lock(); shared && shared->process.isRunning()) shared->process.kill();
        },
        this);

    // The weak pointer is a parameter, not a capture: a coroutine copies its parameters into its
    // frame, while captures would die with this lambda when Download returns.
    auto monitor = [](std::weak_ptr<Shared> weak) -> engine::Routine {
        for (;;) {
            auto shared = weak.lock();
            if (!shared) co_return;
            if (!shared->process.isRunning()) break;
            // Released before suspending. Held across the frame, it would keep Shared alive after
            // the helper's destruction.
            shared.reset();
            co_await engine::nextFrame();
        }
        auto shared = weak.lock();
        if (!shared) co_return;
        // Exit code 6 is curl's "could not resolve host"; every other nonzero code becomes
        // TOOL_ERROR.
        const int code = shared->process.wait();
        if (CurlHelper* owner = shared->owner) {
            owner->State(code == 0   ? CurlState::COMPLETED
                         : code == 6 ? CurlState::NETWORK_ERROR
                                     : CurlState::TOOL_ERROR);
        }
    };
    KavoUtils::Common::StandaloneRoutineHost::StartRoutine(
        monitor(weak), "CURL_MONITOR", KavoUtils::Common::StandaloneRoutineHost::DestroyMode::DELAYED, false);
}

// Tells the two meter styles apart by the first character and the number of fields. "###   45.3%"
// gives percent 45 and exactPercent 45.3; a full meter line starting "45 10.0M" gives percent 45
// and no bar. A percent of -1 means the line looked like a reading but its number could not be
// read.
std::optional<CurlHelper::ProgressLine> CurlHelper::ParseProgressLine(const std::string& raw) {
    const auto begin = raw.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::nullopt;
    const std::string line = raw.substr(begin, raw.find_last_not_of(" \t\r\n") - begin + 1);
    const bool hashes = line[0] == '#';
    if (!hashes && !std::isdigit(static_cast<unsigned char>(line[0]))) return std::nullopt;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string f; split >> f;) fields.push_back(f);
    ProgressLine p;
    // The bar: hashes, then the percentage with one decimal ("45.3%"). A transfer of unknown
    // size draws only moving hashes, which say nothing.
    if (hashes || (fields.size() == 1 && fields[0].back() == '%')) {
        // Three digits would allow 999%, so the value is capped at 100 below. Hashes without a
        // percentage, or more than two fields, are no reading at all.
        static const std::regex percent("^(\\d{1,3}(\\.\\d+)?)%$");
        std::smatch m;
        const std::string& last = fields.back();
        if (fields.size() > 2 || !std::regex_match(last, m, percent)) {
            if (hashes) return std::nullopt;
            p.percent = -1;
            return p;
        }
        p.bar = true;
        p.exactPercent = std::min(100.0, std::stod(m[1].str()));
        p.percent = static_cast<int>(p.exactPercent);
        return p;
    }
    try {
        std::size_t used = 0;
        const int percent = std::stoi(fields[0], &used);
        // stoi stops at the first non-digit; "12abc" uses 2 of 5 characters and is therefore
        // rejected. A number too large for int throws and ends as -1 too.
        p.percent = used == fields[0].size() ? percent : -1;
    } catch (const std::exception&) {
        p.percent = -1;
    }
    // The eleventh column shows "--:--:--" while curl knows no remaining time; that does not
    // match, and eta stays empty.
    static const std::regex eta("^\\d{1,2}:\\d{2}:\\d{2}$");
    if (fields.size() > 10 && std::regex_match(fields[10], eta)) p.eta = fields[10];
    return p;
}

std::optional<std::string> CurlHelper::EstimateETA(double percent, double elapsedSeconds) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(percent > 0) || elapsedSeconds < 0) return std::nullopt;
    // 25% after 30 seconds leaves 30 * 75 / 25 = 90 seconds, printed as "0:01:30".
    const double left = percent >= 100 ? 0 : elapsedSeconds * (100 - percent) / percent;
    // The cap comes before the conversion, because a tiny percentage can give a value too large
    // for long. Adding 0.5 rounds to the nearest second.
    const long seconds = static_cast<long>(std::min(left, 99.0 * 3600 + 59 * 60 + 59) + 0.5);
    char text[40];  // room for any long, though the value is at most 99:59:59
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return std::string(text);
}

std::string CurlHelper::ToolMessage() const {
    const std::string all = shared_->process.standardError();
    std::string last;
    std::stringstream lines(all);
    // Later messages replace earlier ones, so after several tries the last one counts. Cutting at
    // "curl: " drops any meter text before it on the same line.
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("curl: ");
        if (at != std::string::npos) last = line.substr(at);
    }
    while (!last.empty() && (last.back() == '\r' || last.back() == ' ')) last.pop_back();
    return last;
}

void CurlHelper::OnToolLine(const std::string& line) {
    // Listeners run inside this block as well, so an exception from one of them is logged here and
    // does not reach the main thread's queue.
    try {
        const auto p = ParseProgressLine(line);
        if (!p) return;
        if (p->eta) ETAChanged.invoke(*this, *p->eta);
        // The bar has no time column: estimate from the rate so far, once it has a second of
        // history, and only say it when it changes.
        const double elapsed = engine::Time::realtimeSinceStartup() - startedAt_;
        if (p->bar && elapsed >= 1.0) {
            if (auto eta = EstimateETA(p->exactPercent, elapsed); eta && *eta != lastEta_) {
                lastEta_ = *eta;
                ETAChanged.invoke(*this, *eta);
            }
        }
        // Neither 0 nor the unreadable -1 is raised. A bar at 0.4% has percent 0, yet its exact
        // value already serves the estimate above.
        if (p->percent > 0) Progress.invoke(*this, p->percent);
    } catch (const std::exception& e) {
        engine::Console::error("[UPDATE]Error parsing curl progress: " + line);
        engine::Console::exception(e);
    }
}

// Sets no state itself: if the tool was running, the monitor still reports its end on a later
// frame, unless the helper is destroyed first. Callers must be ready for that event.
void CurlHelper::Cancel() {
    if (shared_->process.isRunning()) {
        engine::Console::log("[UPDATE]Killing curl process");
        shared_->process.kill();
        // The tool must have ended before its file is removed, or it could still be writing to it.
        shared_->process.wait();
    }
    std::error_code ec;
    if (shared_->process.pid() != 0 && !currentLocalFile_.empty() && fs::exists(currentLocalFile_, ec)) {
        engine::Console::log("[UPDATE]Cleaning up file after canceling download: " + currentLocalFile_);
        if (!fs::remove(currentLocalFile_, ec) || ec)
            engine::Console::log("[UPDATE]Failed to clean up file after canceling download: " +
                                 currentLocalFile_);
    } else {
        engine::Console::log(
            "[UPDATE]Curl process is null or has already exited, no need to clean up file: " +
            currentLocalFile_);
    }
}

}  // namespace KavoUtils::Data
