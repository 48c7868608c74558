#pragma once
// The desktop's update offer: asks the publisher's API for the newest version and, when the
// server has a newer one with a package to download, asks the user, downloads the package with
// the progress panel and shows the folder that holds it. The package is only downloaded: it is
// never made executable or run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kavo/net/ServerVersion.h"
#include "kavo/net/VersionCheck.h"

namespace KavoUtils::Data {
class CurlHelper;
}
namespace KavoUtils::Visual::Native {
class INativeProgressBar;
}  // namespace KavoUtils::Visual::Native

namespace KavoUtils::Interface::Standalone {

class DesktopUpdater : public engine::Component {
public:
    /// Name of the object that `Start` creates.
    static constexpr const char* OBJECT_NAME = "DESKTOP_UPDATER";
    /// Seconds start-up waits for the version answer before going on without it.
    static constexpr float STARTUP_TIMEOUT = 5.f;
    /// How long "ignore this update" keeps the question away.
    static constexpr long IGNORE_SECONDS = 7L * 24 * 3600;
    /// Seconds without a byte of the package after which the panel says the server is silent
    /// and offers to try again or cancel.
    static constexpr double STALL_SECONDS = 20;
    /// The silence the offer waits for; STALL_SECONDS unless a test shortens it.
    static double stallSeconds;

    /// Where the offer is (tests, scripts).
    enum class Step { IDLE, CHECKING, ASKING, DOWNLOADING, DONE };

    /// Raised once on the main thread when the caller may go on, with the version check's state:
    /// nothing to offer, the check failed, or the offer was declined, failed or was cancelled. Not
    /// raised when the package is ready: the application closes then, as the last dialog says.
    engine::Event<VersionCheckState> Finished;

    /// Creates the updater on an object of its own in the active scene, subscribes `finished`
    /// to Finished and starts the check against the product's running version (ProductConfig
    /// VERSION_STRING).
    static DesktopUpdater& Start(std::function<void(VersionCheckState)> finished,
                                 float timeout = STARTUP_TIMEOUT);

    /// Checks `running` against the server and offers a newer version's package.
    void CheckAndOffer(const KavoUtils::Data::VersionNumber& running, float timeout);
    /// Asks about `version` (a valid answer of the check) and downloads on yes. With the grown-up
    /// gate on, the question waits for a grown-up to hold the offer panel's button.
    void Offer(const KavoUtils::Data::API::Responses::ServerVersion& version);

    /// The file the package of `version` is written to: the downloads folder and a name made
    /// from the product's name, the version and the product's package suffix, never from the
    /// address, so the server cannot choose where it lands.
    static std::string PackagePath(const KavoUtils::Data::VersionNumber& version);

    Step step() const { return step_; }
    /// The panel says the server sent nothing for `stallSeconds` and offers to try again.
    bool stalled() const { return stalled_; }
    /// The running download, or null.
    KavoUtils::Data::CurlHelper* curl() const { return curl_.get(); }
    /// The grown-up's panel while it waits, or null.
    /// The grown-up's panel in front of the question, while it shows.
    engine::Object* offerPanel() const { return offerPanel_.get(); }
    /// The progress window while the download runs, or null.
    const std::shared_ptr<KavoUtils::Visual::Native::INativeProgressBar>& progressBar() const { return bar_; }

    DesktopUpdater();
    ~DesktopUpdater() override;

protected:
    /// A download still running is cancelled and its partial file removed (so also when the
    /// application quits during it).
    void onDestroy() override;
    /// Watches the package file grow while the download runs.
    void update() override;

private:
    void onChecked(VersionCheckState state);
    void ask();
    void onDownloadState();
    void cancel();
    void startDownload();
    void retry();
    void onQuitting();
    void complete();
    void fail(const std::string& reason);
    void closeBar();
    void finish();

    std::unique_ptr<VersionCheck> check_;
    std::unique_ptr<KavoUtils::Data::CurlHelper> curl_;
    std::shared_ptr<KavoUtils::Visual::Native::INativeProgressBar> bar_;
    engine::Handle<engine::Object> offerPanel_;
    KavoUtils::Data::API::Responses::ServerVersion offered_;
    std::string target_;
    VersionCheckState state_ = VersionCheckState::NOT_CHECKED;
    Step step_ = Step::IDLE;
    bool finished_ = false;
    bool stalled_ = false;
    double lastByteAt_ = 0;  // unscaled real time the package file last grew
    double lastLookAt_ = 0;  // unscaled real time its size was last looked at
    std::uintmax_t lastSize_ = 0;
};

}  // namespace KavoUtils::Interface::Standalone
