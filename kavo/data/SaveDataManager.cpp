/*
 * Keeps the user's settings as text entries of one SaveFile and hands them out through typed
 * getters and setters. Construction opens the file, then fills a new one with defaults or brings
 * an older one up to the current version. A setter changes the entry in memory, after which
 * applySettingsChange flushes the file and raises the change event; the background, effects and
 * voice volumes also go on to their sound layers. The ProductConfig must be loaded before the
 * first getInstance call. Custom texts share the same file but raise no event.
 */
#include "kavo/data/SaveDataManager.h"

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "kavo/data/SaveFile.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface::Data {

using KavoUtils::Data::SaveFile;

namespace {

// g_holder owns the store, while instance is the pointer handed out. They are separate because
// instance is already set while the constructor runs, when g_holder is still empty.
std::unique_ptr<SaveDataManager> g_holder;
SaveDataManager* instance = nullptr;

// The setting's name is its key in the file, so a change to what toString gives for a type would
// orphan the values already stored under the old name.
std::string key(SettingsType type) {
    return std::string(KavoUtils::Data::toString(type));
}

int qualityLevelCount() {
    return engine::QualitySettings::levelCount();
}
int currentQualityLevel() {
    return engine::QualitySettings::currentLevel();
}
std::string qualityLevelName(int index) {
    const auto names = engine::QualitySettings::names();
    // A file from a product with more levels may hold an index this one lacks.
    return (index >= 0 && index < static_cast<int>(names.size())) ? names[static_cast<std::size_t>(index)]
                                                                  : "";
}

Resolution currentScreenResolution() {
    return {engine::Screen::width(), engine::Screen::height()};
}

// A missing layer is skipped without an error. The value is in the file by then, so
// applySavedVolumes can still apply it later.
void setLayerVolume(const std::string& layerName, float value) {
    if (auto layer = KavoUtils::Sound::SoundManager::getInstance()->getLayerByName(layerName))
        layer->setVolume(value);
}

}  // namespace

SaveDataManager* SaveDataManager::getInstance() {
    // A function-local static, so destroyInstance is registered once, on the first call, however
    // often the store is dropped and made again.
    static const engine::ProcessState::Registrar registrar{"SaveDataManager",
                                                           &SaveDataManager::destroyInstance};
    if (!instance) {
        // The constructor publishes itself as the instance first, so that code it reaches that
        // asks for the settings gets this one.
        try {
            g_holder.reset(new SaveDataManager());
        } catch (...) {
            // The destructor does not run for an object whose constructor threw, so the pointer it
            // published has to be cleared here. Otherwise the next call would return a dangling
            // pointer instead of trying again.
            instance = nullptr;
            throw;
        }
    }
    return instance;
}

void SaveDataManager::destroyInstance() {
    g_holder.reset();
    instance = nullptr;
}

SaveDataManager::SaveDataManager() {
    instance = this;
    auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    if (!config)
        throw std::logic_error(
            "SaveDataManager: the ProductConfig must be loaded before the settings are used");
    saveFile_ =
        std::make_unique<SaveFile>(config->SAVEFILE_FOLDER_NAME, config->SETTINGS_FILE_NAME,
                                   /*encrypted=*/false, /*forceNew=*/false, std::nullopt, /*debug=*/false);
    // writeDefaults stamps a new file with version 10, so the migration on the next line is
    // skipped for it.
    if (saveFile_->IsNewSaveFile()) writeDefaults();
    // An existing file without a VERSION entry reads as 0 and goes through every migration step.
    // The 9 is one below SETTINGS_FILE_VERSION and has to rise with it, or files of version 10
    // would not be migrated.
    if ((*saveFile_)[key(SettingsType::VERSION)].AsInt() <= 9) updateSaveFile();
}

SaveDataManager::~SaveDataManager() {
    if (instance == this) instance = nullptr;
}

// Fills the content in memory and flushes once at the end, without raising SettingsChanged.
// RESOLUTION and QUALITY start from what the engine reports at that moment; the other values are
// fixed. When SaveFile holds back writes because a stored copy was unreadable, these defaults stay
// in memory.
void SaveDataManager::writeDefaults() {
    SaveFile& f = *saveFile_;
    f[key(SettingsType::RESOLUTION)] = KavoUtils::Data::resolutionToString(currentScreenResolution());
    f[key(SettingsType::BACKGROUND_VOLUME)] = 0.126f;
    f[key(SettingsType::SFX_VOLUME)] = 0.7f;
    f[key(SettingsType::VOICE_VOLUME)] = 1.0f;
    f[key(SettingsType::MOVIE_VOLUME)] = 1.0f;
    f[key(SettingsType::QUALITY)] = currentQualityLevel();
    f[key(SettingsType::PLAYED_INTRO)] = false;
    f[key(SettingsType::GGS_ASK_STATE)] = true;
    f[key(SettingsType::GGS_AUTO_LOGIN)] = true;
    f[key(SettingsType::VERSION)] = SETTINGS_FILE_VERSION;
    f[key(SettingsType::PROMPT_FOR_UPDATE)] = true;
    f[key(SettingsType::ACCEPTED_PRIVACY_POLICY)] = false;
    f[key(SettingsType::OFFLINE_VIDEO)] = false;
    f[key(SettingsType::MOBILE_VIDEO_PLAYBACK_MODE)] = 0;
    f.Flush();
}

// Each step sets one entry, and the steps are independent tests rather than an else chain, so an
// old file passes through all the later ones. A version 6 file, for example, skips the first four,
// gets ACCEPTED_PRIVACY_POLICY and MOBILE_VIDEO_PLAYBACK_MODE, and is then stamped 10.
void SaveDataManager::updateSaveFile() {
    SaveFile& f = *saveFile_;
    const int version = f[key(SettingsType::VERSION)].AsInt();
    if (version <= 1) f[key(SettingsType::OFFLINE_VIDEO)] = false;
    if (version <= 2) f[key(SettingsType::GGS_ASK_STATE)] = true;
    if (version <= 3) f[key(SettingsType::GGS_AUTO_LOGIN)] = true;
    if (version <= 5) f[key(SettingsType::PROMPT_FOR_UPDATE)] = true;
    if (version <= 7) f[key(SettingsType::ACCEPTED_PRIVACY_POLICY)] = false;
    if (version <= 8) f[key(SettingsType::MOBILE_VIDEO_PLAYBACK_MODE)] = 0;
    // The stamp goes out in the same flush as the new entries. It keeps the steps from running
    // again at the next start, where they would reset choices the user has made since.
    f[key(SettingsType::VERSION)] = SETTINGS_FILE_VERSION;
    f.Flush();
    engine::Console::log("Performed SaveFileUpdate");
}

// The flush comes first, so subscribers run after the content was handed to the back ends.
// SaveFile catches a back end's standard exceptions, so the event is raised even when a write
// failed; it is also raised when the new value equals the old one.
void SaveDataManager::applySettingsChange(SettingsType type) {
    saveFile_->Flush();
    if (settingsChanged_.hasSubscribers()) settingsChanged_(type);
}

// ---- typed access

float SaveDataManager::getFloat(SettingsType type) {
    return (*saveFile_)[key(type)].AsFloat();
}
int SaveDataManager::getInt(SettingsType type) {
    return (*saveFile_)[key(type)].AsInt();
}
bool SaveDataManager::getBool(SettingsType type) {
    return (*saveFile_)[key(type)].AsBool();
}

void SaveDataManager::setBool(SettingsType type, bool value) {
    (*saveFile_)[key(type)] = value;
    applySettingsChange(type);
}

// The range check precedes any change: 1.2 throws and leaves the stored value and the file
// untouched.
void SaveDataManager::setVolume(SettingsType type, float value) {
    // Written as !(in range) so that NaN is refused too.
    if (!(value >= 0.f && value <= 1.f)) throw std::out_of_range("Invalid value, must be between 0f and 1f!");
    (*saveFile_)[key(type)] = value;
    applySettingsChange(type);
}

// Asks HasFlag first, because reading a missing key gives an empty text that could not be told
// from a stored empty one.
std::optional<std::string> SaveDataManager::storedText(SettingsType type) {
    if (!saveFile_->HasFlag(key(type))) return std::nullopt;
    return (*saveFile_)[key(type)].AsString();
}

// ---- settings

float SaveDataManager::backgroundVolume() {
    return getFloat(SettingsType::BACKGROUND_VOLUME);
}
// setVolume throws on a bad value, so the layer is reached only with a value that was accepted.
// Subscribers of SettingsChanged run before the layer changes.
void SaveDataManager::setBackgroundVolume(float value) {
    setVolume(SettingsType::BACKGROUND_VOLUME, value);
    setLayerVolume(KavoUtils::Sound::SoundManager::BACKGROUND, value);
}

float SaveDataManager::sfxVolume() {
    return getFloat(SettingsType::SFX_VOLUME);
}
void SaveDataManager::setSfxVolume(float value) {
    setVolume(SettingsType::SFX_VOLUME, value);
    setLayerVolume(KavoUtils::Sound::SoundManager::SFX, value);
}

float SaveDataManager::voiceVolume() {
    return getFloat(SettingsType::VOICE_VOLUME);
}
void SaveDataManager::setVoiceVolume(float value) {
    setVolume(SettingsType::VOICE_VOLUME, value);
    setLayerVolume(KavoUtils::Sound::SoundManager::VOICE, value);
}

float SaveDataManager::MovieVolume() {
    return getFloat(SettingsType::MOVIE_VOLUME);
}
// Stores and announces the volume only; unlike the three volumes above, no sound layer is set.
void SaveDataManager::setMovieVolume(float value) {
    setVolume(SettingsType::MOVIE_VOLUME, value);
}

bool SaveDataManager::playedIntro() {
    return getBool(SettingsType::PLAYED_INTRO);
}
void SaveDataManager::setPlayedIntro(bool value) {
    setBool(SettingsType::PLAYED_INTRO, value);
}

bool SaveDataManager::GGSAutoLogin() {
    return getBool(SettingsType::GGS_AUTO_LOGIN);
}
void SaveDataManager::setGGSAutoLogin(bool value) {
    setBool(SettingsType::GGS_AUTO_LOGIN, value);
}

bool SaveDataManager::GGSAskState() {
    return getBool(SettingsType::GGS_ASK_STATE);
}
void SaveDataManager::setGGSAskState(bool value) {
    setBool(SettingsType::GGS_ASK_STATE, value);
}

bool SaveDataManager::AcceptedPrivacyPolicy() {
    return getBool(SettingsType::ACCEPTED_PRIVACY_POLICY);
}
void SaveDataManager::setAcceptedPrivacyPolicy(bool value) {
    setBool(SettingsType::ACCEPTED_PRIVACY_POLICY, value);
}

bool SaveDataManager::OfflineVideoStorage() {
    return getBool(SettingsType::OFFLINE_VIDEO);
}
void SaveDataManager::setOfflineVideoStorage(bool value) {
    setBool(SettingsType::OFFLINE_VIDEO, value);
}

int SaveDataManager::MobileVideoPlaybackMode() {
    return getInt(SettingsType::MOBILE_VIDEO_PLAYBACK_MODE);
}
void SaveDataManager::setMobileVideoPlaybackMode(int value) {
    (*saveFile_)[key(SettingsType::MOBILE_VIDEO_PLAYBACK_MODE)] = value;
    applySettingsChange(SettingsType::MOBILE_VIDEO_PLAYBACK_MODE);
}

// A missing entry reads as empty text, fails to parse and ends in the same fallback. The fallback
// is not stored, so the error is logged on each read until setResolution writes a usable value.
Resolution SaveDataManager::resolution() {
    const std::string text = (*saveFile_)[key(SettingsType::RESOLUTION)].AsString();
    try {
        return KavoUtils::Data::stringToResolution(text);
    } catch (const std::invalid_argument& e) {
        // A damaged file must not take the app down; the screen as it is now is a safe answer.
        engine::Console::error(std::string("SaveDataManager: the stored resolution \"") + text +
                               "\" is unusable: " + e.what());
        return getActualCurrentResolution();
    }
}

void SaveDataManager::setResolution(Resolution value) {
    (*saveFile_)[key(SettingsType::RESOLUTION)] = KavoUtils::Data::resolutionToString(value);
    // The choice is recorded and announced; the screen itself is not resized here.
    applySettingsChange(SettingsType::RESOLUTION);
}

int SaveDataManager::QualityLevel() {
    return getInt(SettingsType::QUALITY);
}
// With 6 levels, 0 to 5 are accepted. The level is stored and announced but not applied to the
// engine here.
void SaveDataManager::setQualityLevel(int value) {
    const int count = qualityLevelCount();
    if (value < 0 || value > count - 1)
        throw std::out_of_range("Invalid value, must be between 0 and " + std::to_string(count) + "!");
    (*saveFile_)[key(SettingsType::QUALITY)] = value;
    applySettingsChange(SettingsType::QUALITY);
}

std::string SaveDataManager::QualityLevelName() {
    return qualityLevelName(QualityLevel());
}

Resolution SaveDataManager::getActualCurrentResolution() {
    return currentScreenResolution();
}

// ---- custom flags

void SaveDataManager::setCustomText(const std::string& name, const std::string& value) {
    (*saveFile_)[name] = value;
    // Custom texts live among the settings' own entries, so a name must not equal a setting's key
    // or it would replace that setting. No SettingsChanged is raised for them.
    saveFile_->Flush();
}

// When the name is missing, text keeps whatever the caller had in it, so the result has to be
// checked before text is used.
bool SaveDataManager::getCustomText(const std::string& name, std::string& text) {
    if (saveFile_->HasFlag(name)) {
        text = (*saveFile_)[name].AsString();
        return true;
    }
    engine::Console::warning("Custom flag was not defined, returning null/0/false");
    return false;
}

}  // namespace KavoUtils::Interface::Data

namespace KavoUtils::Data {

// An unknown name returns before the store is touched. A known one may create the store, and then
// raises std::logic_error when no ProductConfig is loaded.
std::optional<std::string> settingValueByName(const std::string& settingsTypeName) {
    const auto type = settingsTypeFromName(settingsTypeName);
    if (!type) return std::nullopt;
    return KavoUtils::Interface::Data::SaveDataManager::getInstance()->storedText(*type);
}

}  // namespace KavoUtils::Data
