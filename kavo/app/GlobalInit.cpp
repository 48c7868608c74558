/*
 * Carries start-up through a chain of callbacks to the first movie. Awake adds the services and
 * subscribes to the online ones; their answer, good or bad, starts a routine that restores the
 * saved settings and ends in the version check. Whatever that check answers, the logo movie
 * follows, so neither a failed service nor a failed check stops the start.
 */
#include "kavo/app/GlobalInit.h"

#include "engine/core/Console.h"
#include "kavo/app/OnlineServicesInit.h"
#include "kavo/app/StartupServices.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/logging/MainThreadTracker.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/FullscreenPlayer.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface {

using Common::Logging::KAVOLogger;

void GlobalInit::awake() {
    StartupServices::runInBackground();
    object().addComponent<Common::ThreadTracker::MainThreadTracker>();
    auto& online = object().addComponent<OnlineServicesInit>();
    online.subscribe([this](bool result) { OnlineServicesReady(result); });
    KAVOLogger::Init();
    StartupServices::startOnlineLogging();
}

void GlobalInit::OnlineServicesReady(bool result) {
    KAVOLogger::Log(std::string("Online services ready: ") + (result ? "true" : "false"));
    Video::FullscreenPlayer::isDebug = false;
    StartupServices::neverSleep();
    startRoutine(DoGlobalInit());
}

engine::Routine GlobalInit::DoGlobalInit() {
    co_await engine::endOfFrame();
    // Installed before the saved quality and volumes are applied further down.
    KavoUtils::Data::installSavedSettings();
    if (!StartupServices::offlineVideoStorage()) StartupServices::checkInternet();
    Navigation::Navigator::getInstance().setLoadingScreenTemplate<LoadingScreen>(loadingScreenTemplate.get());
    StartupServices::applySavedQuality();
    KavoUtils::Data::applySavedVolumes();
    const ProductConfig* product = ProductConfig::getInstance();
    if (product && product->checkForUpdatesAtStartup) {
        // The answer may come after this component is gone, so the callback holds a handle and
        // drops the answer when the handle gives null. The int must carry the numbers of
        // VersionCheckState: 3 is OK, 4 is NEWER_ON_SERVER.
        StartupServices::checkVersion([self = handle<GlobalInit>()](int state) {
            if (GlobalInit* init = self.get()) init->versionCheckDone(static_cast<VersionCheckState>(state));
        });
    } else {
        versionCheckDone(VersionCheckState::OK);  // a product without the start-up request
    }
}

void GlobalInit::versionCheckDone(VersionCheckState state) {
    switch (state) {
        case VersionCheckState::OK:
            KAVOLogger::Log("Client has right version.");
            break;
        case VersionCheckState::NEWER_ON_SERVER:
            KAVOLogger::Log("Server has newer version!");
            break;
        // ERROR lands here, and so do NOT_CHECKED, CHECKING and a number outside the enum.
        default:
            KAVOLogger::Log("Version check failed, move on!");
            break;
    }
    openLogo();
}

void GlobalInit::openLogo() {
    // LoadLevel gets only a scene name, so the movie is set up first.
    Video::MovieConfig::Create("logo.mp4", "Interface", "Interface", false, false, false, false, false,
                               Video::MovieConfig::MovieType::FORCED_TEMP_FILE, true);
    Navigation::Navigator::getInstance().LoadLevel("VideoPlayer");
}

void GlobalInit::loadPrivacyPolicy() {
    Navigation::Navigator::getInstance().LoadLevel(
        StartupServices::acceptedPrivacyPolicy() ? "VideoPlayer" : "PrivacyPolicy");
}

}  // namespace KavoUtils::Interface
