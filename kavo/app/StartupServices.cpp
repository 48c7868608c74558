/*
 * Carries out the single steps of start-up by forwarding each to the engine, the saved data, the
 * logging or the network code. It keeps no state and sets no order between the steps; that is left
 * to the caller.
 */
#include "kavo/app/StartupServices.h"

#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/logging/OnlineLogger.h"
#include "kavo/net/ConnectivityChecker.h"
#include "kavo/net/DesktopUpdater.h"
#include "kavo/settings/SettingsFactory.h"

namespace KavoUtils::Interface {

using Interface::Data::SaveDataManager;

void StartupServices::runInBackground() {
    engine::Application::setRunInBackground(true);
}

void StartupServices::neverSleep() {
    engine::Screen::setSleepTimeout(engine::Screen::NeverSleep);
}

void StartupServices::startOnlineLogging() {
    using KavoUtils::Common::Logging::Online::OnlineLogger;
    // Comes before the registration, so this set-up is done by the time the front end knows the
    // online logger.
    OnlineLogger::InitializeInternalLogger();
    KavoUtils::Common::Logging::KAVOLogger::RegisterLogger(std::make_shared<OnlineLogger>());
}

bool StartupServices::offlineVideoStorage() {
    return SaveDataManager::getInstance()->OfflineVideoStorage();
}

bool StartupServices::acceptedPrivacyPolicy() {
    return SaveDataManager::getInstance()->AcceptedPrivacyPolicy();
}

void StartupServices::checkInternet() {
    KavoUtils::Data::Connectivity::ConnectivityChecker::CheckInternet();
}

void StartupServices::applySavedQuality() {
    const int saved = SaveDataManager::getInstance()->QualityLevel();
    if (engine::QualitySettings::currentLevel() != saved) engine::QualitySettings::setLevel(saved);
}

void StartupServices::checkVersion(std::function<void(int state)> done) {
    using KavoUtils::Interface::Standalone::VersionCheckState;
    // The callback holds its own copy of done, which stays valid if the check ends after this
    // function has returned. The state is passed as an int, which keeps the updater's enum out of
    // the header.
    KavoUtils::Interface::Standalone::DesktopUpdater::Start(
        [done](VersionCheckState state) { done(static_cast<int>(state)); });
}

}  // namespace KavoUtils::Interface
