/*
 * Checks whether the server has a newer version, offers it, downloads the package and closes the
 * application once the package is ready. Control passes from Start through the check to Offer, an
 * optional grown-up panel, the questions in ask and then the download, which ends in complete,
 * fail or cancel. The field step_ guards the whole path: download events count only while it is
 * DOWNLOADING, so each ending sets DONE before it stops the tool or closes the bar. Meanwhile
 * update watches the growing file for stalls. The endings that leave the application running go
 * through finish, which raises Finished at most once.
 */
#include "kavo/net/DesktopUpdater.h"

#include <cctype>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FreeSpace.h"
#include "engine/platform/Paths.h"
#include "kavo/net/CurlHelper.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/visual/INativeProgressBar.h"
#include "kavo/visual/NativeHelper.h"

namespace KavoUtils::Interface::Standalone {

namespace fs = std::filesystem;

// A changeable copy of the constant, read at each look by update(); the callback registered below
// puts the constant back.
double DesktopUpdater::stallSeconds = DesktopUpdater::STALL_SECONDS;
static const engine::ProcessState::Registrar g_stallReset{
    "DesktopUpdater", [] { DesktopUpdater::stallSeconds = DesktopUpdater::STALL_SECONDS; }};

using KavoUtils::Data::CurlHelper;
using KavoUtils::Data::VersionNumber;
using KavoUtils::Data::Curl::CurlState;
using KavoUtils::Visual::Native::Helpers::NativeHelper;

namespace {
std::string text(const std::string& label) {
    return LanguageProvider::currentLanguage().getText(label);
}

// The search goes on behind the inserted text, so a replacement that itself contains `from`, such
// as a folder named "{0}", cannot loop forever. `from` must not be empty: it would match at every
// position without end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

/// Letters, digits, '.', '_' and '-' only, and no leading dot or dash: a plain file name.
std::string plainName(const std::string& s) {
    // "My App: 2" becomes "My_App__2", and "../x" first becomes ".._x" and then "_x". The result
    // may be empty, which PackagePath handles for the product name.
    std::string out;
    for (unsigned char c : s)
        out += (std::isalnum(c) || c == '.' || c == '_' || c == '-') ? static_cast<char>(c) : '_';
    while (!out.empty() && (out[0] == '.' || out[0] == '-')) out.erase(0, 1);
    return out;
}
}  // namespace

DesktopUpdater::DesktopUpdater() = default;
DesktopUpdater::~DesktopUpdater() {
    engine::Application::quitting().removeKey(this);
}

DesktopUpdater& DesktopUpdater::Start(std::function<void(VersionCheckState)> finished, float timeout) {
    auto& updater = engine::Object::create(OBJECT_NAME)->addComponent<DesktopUpdater>();
    // Added before anything else, because an unreadable running version raises Finished before
    // Start returns.
    if (finished) updater.Finished.add(std::move(finished));
    const auto* config = ProductConfig::getInstance();
    const auto running = config ? VersionNumber::Parse(config->VERSION_STRING) : std::nullopt;
    if (!running) {
        engine::Console::warning("[UPDATE]The running version \"" +
                                 (config ? config->VERSION_STRING : std::string()) +
                                 "\" is not a version number: no version check");
        updater.state_ = VersionCheckState::ERROR;
        updater.finish();
        return updater;
    }
    updater.CheckAndOffer(*running, timeout);
    return updater;
}

// Name and suffix are filtered so that no path separator in them can lead out of the downloads
// folder. Product "My App" with a version printed as 1.2.3 and no suffix gives "My_App_1.2.3"; an
// empty or "UNDEFINED" product gives "update_1.2.3".
std::string DesktopUpdater::PackagePath(const VersionNumber& version) {
    const auto* config = ProductConfig::getInstance();
    std::string product = config ? plainName(config->PRODUCT_NAME) : std::string();
    if (product.empty() || product == "UNDEFINED") product = "update";
    const auto suffix = config ? config->GetUpdatePackageSuffix() : std::nullopt;
    const std::string name =
        product + "_" + version.ToString() + (suffix ? plainName(*suffix) : std::string());
    return (fs::path(engine::Paths::downloadsPath()) / name).string();
}

void DesktopUpdater::CheckAndOffer(const VersionNumber& running, float timeout) {
    step_ = Step::CHECKING;
    check_ = std::make_unique<VersionCheck>(running);
    // Subscribed before the check starts, so a result raised during the call itself would not be
    // missed.
    subscribe(check_->VersionCheckComplete, [this](VersionCheckState state) { onChecked(state); });
    check_->DoCheckVersion(*this, timeout);
}

void DesktopUpdater::onChecked(VersionCheckState state) {
    // Stored first, since finish() sends state_ to the listeners.
    state_ = state;
    if (state != VersionCheckState::NEWER_ON_SERVER) return finish();
    const auto& reply = VersionCheck::LastResponse();
    if (!reply.Data || !reply.Data->IsValid()) {
        // Without an address and a size there is nothing to download or to check it against.
        engine::Console::warning("[UPDATE]The server's newer version comes without a package to download");
        return finish();
    }
    Offer(*reply.Data);
}

void DesktopUpdater::Offer(const KavoUtils::Data::API::Responses::ServerVersion& version) {
    // Set here too, so the result does not depend on onChecked having run before.
    state_ = VersionCheckState::NEWER_ON_SERVER;
    if (!version.IsValid()) return finish();
    // A copy, because the answers and the download come later, when the caller's object may have
    // changed or gone.
    offered_ = version;
    step_ = Step::ASKING;
    // Must stay the same key that ask() passes to the message box, or the test for a silenced
    // question would look up a different one.
    const std::string question = "UPDATE_" + version.Version->ToString();
    try {
        // A child alone at the screen must not start a download that ends by closing the app:
        // a grown-up holds the panel's button first. An update ignored for now asks nobody.
        if (!NativeHelper::Instance().QuestionSilenced(question))
            if (engine::Object* panel = NativeHelper::showGrownUpPanel([this](bool goOn) {
                    if (!goOn) {
                        engine::Console::log("[UPDATE]The update was declined");
                        return finish();
                    }
                    ask();
                })) {
                // Kept as a handle, so onDestroy can close a panel that is still open and gets
                // null for one already gone. Without a panel the code falls through to ask()
                // directly.
                offerPanel_ = panel->handle();
                return;
            }
    } catch (const std::exception& e) {
        engine::Console::exception(e);
        // An error while showing the panel ends the offer; going on to ask() would skip the
        // grown-up.
        return finish();
    }
    ask();
}

// Puts the question, then checks the folder and the free space before any download begins. Each
// refusal or failed check ends in finish(), so the caller still hears a result.
void DesktopUpdater::ask() {
    const auto& version = offered_;
    try {
        auto& dialogs = NativeHelper::Instance();
        bool ignore = false;
        const bool yes = dialogs.ShowYesNoMessageBoxWithCheckbox(
            "UPDATE_" + version.Version->ToString(), IGNORE_SECONDS, text("UPDATE_QUESTION_TITLE"),
            text("UPDATE_QUESTION_NEW_VERSION_EXISTS"), text("UPDATE_QUESTION_DOWNLOAD_NOW"),
            text("UPDATE_QUESTION_IGNORE_FOR_7_DAYS"), ignore);
        if (!yes) {
            // `ignore` changes only the log text here; the dialog call above already received the
            // question's key and the length of the silence.
            engine::Console::log(std::string("[UPDATE]The update was declined") +
                                 (ignore ? " for 7 days" : ""));
            return finish();
        }

        target_ = PackagePath(*version.Version);
        const fs::path folder = fs::path(target_).parent_path();
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The folder itself is tested instead of the result of create_directories, which returns
        // false for a folder that already exists.
        if (!fs::is_directory(folder, ec)) {
            engine::Console::error("[UPDATE]The downloads folder " + folder.string() + " cannot be used");
            dialogs.ShowErrorDialog(text("UPDATE_DOWNLOAD_FOLDER_ERROR"), text("UPDATE_ERROR_TITLE"));
            return finish();
        }
        std::int64_t free = 0;
        if (!engine::FreeSpace::tryGet(folder.string(), free)) {
            engine::Console::error("[UPDATE]The free space of " + folder.string() + " cannot be measured");
            dialogs.ShowErrorDialog(text("UPDATE_SPACE_DETECTION_ERROR"), text("UPDATE_ERROR_TITLE"));
            return finish();
        }
        // An exact fit passes: with 500 bytes free, a package of 500 goes on and one of 501 is
        // refused.
        if (free < version.Size) {
            engine::Console::warning("[UPDATE]" + std::to_string(free) + " bytes free in " + folder.string() +
                                     ", " + std::to_string(version.Size) + " needed");
            dialogs.ShowErrorDialog(replaceAll(text("UPDATE_NO_DISK_SPACE_ERROR"), "{0}", folder.string()),
                                    text("UPDATE_ERROR_TITLE"));
            return finish();
        }

        // The maximum of 100 lets the percentages from CurlHelper be passed on unchanged.
        bar_ = dialogs.ShowProgressBar(text("UPDATE_DOWNLOADING"), 100);
        bar_->SetText(text("UPDATE_ETA") + text("UPDATE_ETA_CALCULATING"), 1);
        subscribe(bar_->OnCancel(), [this] { cancel(); });
        subscribe(bar_->OnRetry(), [this] { retry(); });
        // An unfinished file under the package's name must not be left for the user to run.
        subscribe(engine::Application::quitting(), [this] { onQuitting(); });
        // Set before startDownload(), which can fail before it returns: onDownloadState ignores
        // events in any other step, and the failure would go unseen.
        step_ = Step::DOWNLOADING;
        engine::Console::log("[UPDATE]Downloading version " + version.Version->ToString() + " to " + target_);
        startDownload();
    } catch (const std::exception& e) {
        // No native dialogs on this platform (or one failed): the update waits for another run.
        engine::Console::exception(e);
        closeBar();
        finish();
    }
}

// Used for the first attempt and for each retry. Every attempt gets a new helper and a fresh stall
// clock, so nothing of the previous attempt's state carries over.
void DesktopUpdater::startDownload() {
    curl_ = std::make_unique<CurlHelper>();
    subscribe(curl_->Progress, [this](CurlHelper&, int percent) {
        // The bar may already be closed while readings posted earlier still arrive.
        if (bar_) bar_->UpdateProgress(percent);
    });
    subscribe(curl_->ETAChanged, [this](CurlHelper&, const std::string& eta) {
        // While the stall message is up, a late reading must not overwrite it.
        if (bar_ && !stalled_) bar_->SetText(text("UPDATE_ETA") + eta, 1);
    });
    subscribe(curl_->StateChanged, [this](CurlHelper&) { onDownloadState(); });
    stalled_ = false;
    lastSize_ = 0;
    lastByteAt_ = lastLookAt_ = engine::Time::realtimeSinceStartup();
    // Comes last because Download can raise LOCAL_ERROR at once, and onDownloadState then needs
    // curl_, its subscription and step_ in place.
    curl_->Download(*offered_.URL, target_, true);
}

// Judges progress by the size of the file on disk, at most four times a second. A file that does
// not exist yet counts as no growth, so a slow connection start also runs towards the stall limit.
void DesktopUpdater::update() {
    if (step_ != Step::DOWNLOADING || !curl_) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (now - lastLookAt_ < 0.25) return;
    lastLookAt_ = now;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(target_, ec);
    if (!ec && size > lastSize_) {
        lastSize_ = size;
        lastByteAt_ = now;
        if (stalled_) {
            // Bytes again: the offer to try again goes, the time left comes back with the next reading.
            stalled_ = false;
            if (bar_) {
                bar_->ShowRetry(false);
                bar_->SetText(text("UPDATE_ETA") + text("UPDATE_ETA_CALCULATING"), 1);
            }
        }
        return;
    }
    // Offers the retry once per stall. If the limit were 20 seconds and the last growth was seen
    // at 100, the first look at or after 120 would trigger it. The tool is not stopped, so the
    // download can still recover by itself.
    if (stalled_ || now - lastByteAt_ < stallSeconds) return;
    // A server that took the connection but sends nothing would hold the panel at its reading
    // through all of the tool's own tries: say so, and let the user choose.
    stalled_ = true;
    engine::Console::warning("[UPDATE]No byte of the package for " +
                             std::to_string(static_cast<int>(stallSeconds)) + " s: offering to try again");
    if (bar_) {
        bar_->SetText(text("UPDATE_STALLED"), 1);
        bar_->ShowRetry(true);
    }
}

void DesktopUpdater::retry() {
    if (step_ != Step::DOWNLOADING) return;
    engine::Console::log("[UPDATE]The user tries the download again");
    // The silent attempt goes first: its tool is stopped without reporting, its file removed.
    if (curl_) curl_->Cancel();
    // Destroying the helper also silences its monitor. step_ stays DOWNLOADING during a retry, so
    // the killed tool's end would otherwise reach onDownloadState and be shown as a failed update.
    curl_.reset();
    if (bar_) {
        bar_->ShowRetry(false);
        bar_->UpdateProgress(0);
        bar_->SetText(text("UPDATE_ETA") + text("UPDATE_ETA_CALCULATING"), 1);
    }
    startDownload();
}

// Acts only on final states; WORKING is raised at every start and passes through here too.
void DesktopUpdater::onDownloadState() {
    if (step_ != Step::DOWNLOADING || !curl_) return;
    const CurlState state = curl_->State();
    if (state == CurlState::NOT_STARTED || state == CurlState::WORKING) return;
    if (state != CurlState::COMPLETED) {
        // A tool that never started has left no message, so the name of the state, such as
        // LOCAL_ERROR, serves as the reason.
        const std::string said = curl_->ToolMessage();
        return fail(said.empty() ? std::string(KavoUtils::Data::Curl::ToString(state)) : said);
    }
    std::error_code ec;
    const auto size = fs::file_size(target_, ec);
    // Exit code 0 alone is not enough: the file must have exactly the size the server announced.
    // With 1000 bytes announced, a file of 999 is removed and reported as a failure.
    if (ec || static_cast<std::int64_t>(size) != offered_.Size) {
        // Not the package the server described: a cut or altered file is no update to install.
        fs::remove(target_, ec);
        return fail("the package has " + std::to_string(ec ? 0 : size) + " bytes instead of " +
                    std::to_string(offered_.Size));
    }
    complete();
}

void DesktopUpdater::complete() {
    // DONE has to be set before quit(): the quitting event calls onQuitting, which would otherwise
    // take the finished package for a partial one and delete it.
    step_ = Step::DONE;
    closeBar();
    engine::Console::log("[UPDATE]The update package is ready: " + target_);
    const std::string folder = fs::path(target_).parent_path().string();
    // An exception from the folder or the dialog is only logged, and the application still quits.
    // Finished is not raised on this path.
    try {
        engine::Application::openFolder(folder);
        NativeHelper::Instance().ShowInfoDialog(text("UPDATE_DOWNLOAD_COMPLETE") + "\n\n" + target_,
                                                text("UPDATE_COMPLETE_TITLE"));
    } catch (const std::exception& e) {
        engine::Console::exception(e);
    }
    // As the dialog says: the application closes, so the update can be installed.
    engine::Application::quit(0);
}

void DesktopUpdater::fail(const std::string& reason) {
    // Stops update() and later download events from acting while the dialogs below are open.
    step_ = Step::DONE;
    closeBar();
    engine::Console::error("[UPDATE]The update download failed: " + reason);
    try {
        auto& dialogs = NativeHelper::Instance();
        dialogs.ShowErrorDialog(text("UPDATE_DOWNLOAD_ERROR") + "\n" + text("UPDATE_ERROR") + reason,
                                text("UPDATE_ERROR_TITLE"));
        // The second dialog offers the publisher's web page as the manual way; without a
        // configured address nothing is opened.
        if (dialogs.ShowYesNoDialog(text("UPDATE_AUTO_FAILED_MESSAGE"), text("UPDATE_AUTO_FAILED_TITLE"))) {
            const auto* config = ProductConfig::getInstance();
            const std::string page = config ? config->publisherAddress("WEB_SITE") : std::string();
            if (!page.empty()) engine::Application::openURL(page);
        }
    } catch (const std::exception& e) {
        engine::Console::exception(e);
    }
    finish();
}

void DesktopUpdater::cancel() {
    if (step_ != Step::DOWNLOADING) return;
    // Before the tool is stopped, so its end is not taken for a failure.
    step_ = Step::DONE;
    engine::Console::log("[UPDATE]The user cancelled the download");
    // Needs no null check: startDownload() creates the helper right after step_ becomes
    // DOWNLOADING, and retry() replaces it within one call.
    curl_->Cancel();
    closeBar();
    try {
        NativeHelper::Instance().ShowInfoDialog(text("UPDATE_USER_CANCELLING"),
                                                text("UPDATE_QUESTION_TITLE"));
    } catch (const std::exception& e) {
        engine::Console::exception(e);
    }
    finish();
}

// May be called repeatedly, as several endings overlap. The listeners are removed before Close(),
// so nothing the closing bar raises can come back as a cancel or a retry.
void DesktopUpdater::closeBar() {
    if (!bar_) return;
    bar_->OnCancel().removeKey(this);
    bar_->OnRetry().removeKey(this);
    bar_->Close();
    bar_.reset();
}

void DesktopUpdater::finish() {
    step_ = Step::DONE;
    if (finished_) return;
    // Set before the event, so a listener that leads back into finish() cannot raise it a second
    // time.
    finished_ = true;
    // After an offer, state_ is still NEWER_ON_SERVER whether the user declined, cancelled or the
    // download failed; listeners cannot tell these apart by the value.
    Finished.invoke(state_);
}

// Removes the partial file without a dialog and without raising Finished, since the application is
// already closing.
void DesktopUpdater::onQuitting() {
    if (step_ != Step::DOWNLOADING || !curl_) return;
    step_ = Step::DONE;
    engine::Console::log(
        "[UPDATE]The application closes during the download: its unfinished file is removed");
    curl_->Cancel();
    closeBar();
}

void DesktopUpdater::onDestroy() {
    engine::Application::quitting().removeKey(this);
    // The panel's callback holds a pointer to this updater, so an open panel must not outlive it.
    if (engine::Object* panel = offerPanel_.get()) engine::Object::destroy(panel);
    // Destruction in the middle of a download also removes the partial file. Finished is not
    // raised, so its listeners cannot count on a call when the object is destroyed early.
    if (step_ == Step::DOWNLOADING && curl_) {
        step_ = Step::DONE;
        curl_->Cancel();
    }
    closeBar();
}

}  // namespace KavoUtils::Interface::Standalone
