#pragma once
// Downloads the update package with the external command-line download tool, run as a child
// process from an argument vector, and reports state, percentage and remaining time.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace KavoUtils::Data {

namespace Curl {
enum class CurlState {
    NOT_STARTED = 0,
    WORKING = 1,
    COMPLETED = 2,
    NETWORK_ERROR = 3,  // the tool could not resolve the host name
    LOCAL_ERROR = 4,    // the target could not be prepared, or the tool could not start
    TOOL_ERROR = 5,     // any other failure of the tool (an HTTP error, a refused certificate, ...)
};
const char* ToString(CurlState state);
}  // namespace Curl

class CurlHelper {
public:
    /// The tool's absolute path: "Tools/curl" beside the application, else "curl" in an
    /// absolute folder of PATH; never the working folder. "" when there is none.
    static std::string CurlBin;
    /// The lookup behind CurlBin, for a given application folder and PATH value.
    static std::string FindTool(const std::string& applicationDir, const std::string& pathVariable);

    CurlHelper();
    /// Kills a running tool.
    ~CurlHelper();
    CurlHelper(const CurlHelper&) = delete;
    CurlHelper& operator=(const CurlHelper&) = delete;

    /// Percentage 1..100 as the tool reports it; raised on the main thread.
    engine::Event<CurlHelper&, int> Progress;
    /// Remaining time as the tool prints it ("0:01:23"); raised on the main thread.
    engine::Event<CurlHelper&, const std::string&> ETAChanged;
    /// Raised on every state change (main thread).
    engine::Event<CurlHelper&> StateChanged;

    Curl::CurlState State() const { return _State; }
    void State(Curl::CurlState state);
    bool IsBusy() const { return _State == Curl::CurlState::WORKING; }
    /// NOT_STARTED, WORKING or COMPLETED.
    bool IsNormalState() const { return static_cast<int>(_State) < static_cast<int>(Curl::CurlState::NETWORK_ERROR); }
    const std::string& Url() const { return url_; }
    const std::string& TargetFile() const { return targetFile_; }
    /// The full path being written.
    const std::string& CurrentLocalFile() const { return currentLocalFile_; }

    /// Sets the address and target, prepares the target and starts the download.
    void Download(const std::string& url, const std::string& localFile, bool debug);
    /// The same without starting.
    void Init(const std::string& url, const std::string& localFile);
    /// Starts the download of the prepared target. The address must be https without blanks or
    /// control characters and must not begin with "-"; anything else is a LOCAL_ERROR.
    void Download(bool debug);
    /// Stops a running download and removes its partial file.
    void Cancel();

    /// Whether `url` is an address the tool may be given.
    static bool IsAcceptableUrl(const std::string& url);

    struct ProgressLine {
        int percent = -1;
        std::optional<std::string> eta;
        /// A reading of the one-line bar ("####   45.3%"), which has no time column.
        bool bar = false;
        /// The bar's percentage with its decimals (-1 for a meter line).
        double exactPercent = -1;
    };
    /// Reads one reading of the tool's progress output: a line of the full meter (percentage
    /// first, remaining time in the eleventh column) or of the one-line bar ("###  45.3%").
    /// None for an empty line, a header line or one that begins with neither a digit nor '#'.
    static std::optional<ProgressLine> ParseProgressLine(const std::string& line);
    /// Remaining time "H:MM:SS" of a transfer `percent` done after `elapsedSeconds`, assuming
    /// the rate so far; none before any progress.
    static std::optional<std::string> EstimateETA(double percent, double elapsedSeconds);

    /// The tool's own last complaint ("curl: (6) Could not resolve host: ..."), "" when none.
    std::string ToolMessage() const;

    struct Shared;

private:
    void PrepareTargetFile(const std::string& localFile);
    void OnToolLine(const std::string& line);

    Curl::CurlState _State = Curl::CurlState::NOT_STARTED;
    std::string url_;
    std::string targetFile_;
    std::string currentLocalFile_;
    double startedAt_ = 0;  // unscaled real time of the start, for the estimated remaining time
    std::string lastEta_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace KavoUtils::Data
