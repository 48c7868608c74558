/*
 * Carries out the separate steps of application startup by forwarding each to the platform,
 * logging, settings, sound or update code. The class keeps no state in these methods; saved values
 * are fetched from SaveDataManager at the time of the call. No step calls another, so their order
 * is up to the caller.
 */
#include "kavo/shell/StartupServices.h"

#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/SettingsFactory.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/logging/OnlineLogger.h"
#include "kavo/net/ConnectivityChecker.h"
#include "kavo/net/DesktopUpdater.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface {

using Interface::Data::SaveDataManager;

void StartupServices::runInBackground() { engine::Application::setRunInBackground(true); }

void StartupServices::neverSleep() { engine::Screen::setSleepTimeout(engine::Screen::NeverSleep); }

void StartupServices::startOnlineLogging() {
    using KavoUtils::Common::Logging::Online::OnlineLogger;
    // The internal logger is initialised before an OnlineLogger is registered; keep this order.
    OnlineLogger::InitializeInternalLogger();
    KavoUtils::Common::Logging::KAVOLogger::RegisterLogger(std::make_shared<OnlineLogger>());
}

void StartupServices::installSettings() {
    // Fills an empty slot only, so settings installed earlier stay in place.
    if (KavoUtils::Data::SettingsFactory::Settings() == nullptr)
        KavoUtils::Data::SettingsFactory::SetSettingsReference(SaveDataManager::getInstance());
}

bool StartupServices::offlineVideoStorage() { return SaveDataManager::getInstance()->OfflineVideoStorage(); }

bool StartupServices::acceptedPrivacyPolicy() { return SaveDataManager::getInstance()->AcceptedPrivacyPolicy(); }

void StartupServices::checkInternet() { KavoUtils::Data::Connectivity::ConnectivityChecker::CheckInternet(); }

void StartupServices::applySavedQuality() {
    const int saved = SaveDataManager::getInstance()->QualityLevel();
    // The level is set only when it differs, so an unchanged setting causes no switch.
    if (engine::QualitySettings::currentLevel() != saved) engine::QualitySettings::setLevel(saved);
}

void StartupServices::applySavedVolumes() {
    SaveDataManager* settings = SaveDataManager::getInstance();
    auto manager = KavoUtils::Sound::SoundManager::getInstance();
    const std::pair<const std::string&, float> volumes[] = {
        {KavoUtils::Sound::SoundManager::BACKGROUND, settings->backgroundVolume()},
        {KavoUtils::Sound::SoundManager::SFX, settings->sfxVolume()},
        {KavoUtils::Sound::SoundManager::VOICE, settings->voiceVolume()},
    };
    // A layer the manager does not know is skipped, and the remaining volumes are still applied.
    for (const auto& [name, volume] : volumes)
        if (auto layer = manager->getLayerByName(name)) layer->setVolume(volume);
}

void StartupServices::checkVersion(std::function<void(int state)> done) {
    using KavoUtils::Interface::Standalone::VersionCheckState;
    // The callback is copied into the lambda, so it outlives this call. It must not be empty,
    // since calling an empty std::function throws. The state is passed on as a plain int, which
    // spares callers the updater's enum.
    KavoUtils::Interface::Standalone::DesktopUpdater::Start(
        [done](VersionCheckState state) { done(static_cast<int>(state)); });
}

}  // namespace KavoUtils::Interface
