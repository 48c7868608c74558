#pragma once
// The process-wide settings store: the user's settings in one encrypted save file, written on
// every change.

#include <memory>
#include <optional>
#include <string>

#include "kavo/settings/ISettings.h"

namespace KavoUtils::Data {
class SaveFile;
}

namespace KavoUtils::Interface::Data {

using KavoUtils::Data::Resolution;
using KavoUtils::Data::SettingsType;

/// Opens the settings file named by the ProductConfig (SAVEFILE_FOLDER_NAME, SETTINGS_FILE_NAME)
/// on first use, fills a new file with the defaults, and migrates older formats to
/// SETTINGS_FILE_VERSION. Every setter writes the whole file at once; SettingsChanged is
/// raised after the write. Main thread only.
class SaveDataManager : public KavoUtils::Data::ISettings {
public:
    static constexpr int SETTINGS_FILE_VERSION = 10;

    /// The store, made on first use. Raises std::logic_error when no ProductConfig is loaded.
    static SaveDataManager* getInstance();
    /// Tests and shutdown only: drops the store (the file stays as last written). The next
    /// getInstance() reads the file again, as a new run would.
    static void destroyInstance();
    ~SaveDataManager() override;

    engine::Event<SettingsType>& SettingsChanged() override { return settingsChanged_; }
    /// Drops every subscriber of SettingsChanged.
    void resetSettingsChangedEvent() { settingsChanged_.clear(); }

    float backgroundVolume() override;
    void setBackgroundVolume(float value) override;
    float sfxVolume() override;
    void setSfxVolume(float value) override;
    float voiceVolume() override;
    void setVoiceVolume(float value) override;
    bool playedIntro() override;
    void setPlayedIntro(bool value) override;
    bool GGSAutoLogin() override;
    void setGGSAutoLogin(bool value) override;
    bool GGSAskState();
    void setGGSAskState(bool value);
    bool isFullScreen() override { return _isFullScreen; }
    void setIsFullScreen(bool value) override { _isFullScreen = value; }
    bool AcceptedPrivacyPolicy() override;
    void setAcceptedPrivacyPolicy(bool value) override;
    /// A stored text that is not "WIDTHxHEIGHT" is logged as an error and answered with the
    /// screen's current resolution.
    Resolution resolution() override;
    void setResolution(Resolution value) override;
    int QualityLevel() override;
    void setQualityLevel(int value) override;
    std::string QualityLevelName() override;
    bool OfflineVideoStorage() override;
    void setOfflineVideoStorage(bool value) override;
    int MobileVideoPlaybackMode() override;
    void setMobileVideoPlaybackMode(int value) override;
    float MovieVolume() override;
    void setMovieVolume(float value) override;
    Resolution getActualCurrentResolution() override;

    /// The stored text of a setting, or nothing when the file lacks it.
    std::optional<std::string> storedText(SettingsType type);
    KavoUtils::Data::SaveFile& saveFile() { return *saveFile_; }

protected:
    void setCustomText(const std::string& name, const std::string& value) override;
    bool getCustomText(const std::string& name, std::string& text) override;

private:
    SaveDataManager();
    void writeDefaults();
    void updateSaveFile();
    void applySettingsChange(SettingsType type);
    void setVolume(SettingsType type, float value);
    float getFloat(SettingsType type);
    int getInt(SettingsType type);
    bool getBool(SettingsType type);
    void setBool(SettingsType type, bool value);

    std::unique_ptr<KavoUtils::Data::SaveFile> saveFile_;
    engine::Event<SettingsType> settingsChanged_;
    bool _isFullScreen = true;
};

}  // namespace KavoUtils::Interface::Data

namespace KavoUtils::Data {

/// The stored text of the setting whose SettingsType name is `settingsTypeName`
/// ("BACKGROUND_VOLUME" -> "0.126"), read from the settings store; nothing for a name that is
/// not a SettingsType or a setting the file lacks. For the automation driver's print-setting.
std::optional<std::string> settingValueByName(const std::string& settingsTypeName);

}  // namespace KavoUtils::Data
