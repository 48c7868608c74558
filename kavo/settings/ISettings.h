#pragma once
// The settings interface every part of the application reads and writes the user's settings
// through (normally SettingsFactory::Settings()).

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Event.h"
#include "kavo/settings/Resolution.h"
#include "kavo/settings/SettingsType.h"
#include "kavo/settings/ValueText.h"

namespace KavoUtils::Data {

/// Handler of SettingsChanged: the setting that was written.
using SettingsTypeDelegate = engine::Event<SettingsType>::Handler;

/// Every setter stores the value, writes the settings file at once and then raises
/// SettingsChanged (unless noted), so a listener already sees the new value stored. Setters
/// check their range first and raise std::out_of_range with a fixed text, storing nothing.
/// Main thread only.
class ISettings {
public:
    virtual ~ISettings() = default;

    virtual engine::Event<SettingsType>& SettingsChanged() = 0;

    /// 0 ... 1; the setters also set the volume of the sound layer of the same name.
    virtual float backgroundVolume() = 0;
    virtual void setBackgroundVolume(float value) = 0;
    virtual float sfxVolume() = 0;
    virtual void setSfxVolume(float value) = 0;
    virtual float voiceVolume() = 0;
    virtual void setVoiceVolume(float value) = 0;

    virtual bool playedIntro() = 0;
    virtual void setPlayedIntro(bool value) = 0;
    virtual bool GGSAutoLogin() = 0;
    virtual void setGGSAutoLogin(bool value) = 0;
    /// In memory only: no file write, no event.
    virtual bool isFullScreen() = 0;
    virtual void setIsFullScreen(bool value) = 0;
    virtual bool AcceptedPrivacyPolicy() = 0;
    virtual void setAcceptedPrivacyPolicy(bool value) = 0;
    /// Raises std::invalid_argument when the stored text is not "WIDTHxHEIGHT".
    virtual Resolution resolution() = 0;
    virtual void setResolution(Resolution value) = 0;
    /// An index into the engine's quality levels.
    virtual int QualityLevel() = 0;
    virtual void setQualityLevel(int value) = 0;
    /// The engine's name of the quality level `QualityLevel()`.
    virtual std::string QualityLevelName() = 0;
    virtual bool OfflineVideoStorage() = 0;
    virtual void setOfflineVideoStorage(bool value) = 0;
    /// 0: videos from the packed application files, 1: from files on disk.
    virtual int MobileVideoPlaybackMode() = 0;
    virtual void setMobileVideoPlaybackMode(int value) = 0;
    /// 0 ... 1; no sound layer.
    virtual float MovieVolume() = 0;
    virtual void setMovieVolume(float value) = 0;
    /// The screen's current width and height.
    virtual Resolution getActualCurrentResolution() = 0;

    /// Stores a custom flag of type std::string, int, bool or float and writes the file (no
    /// event). Raises std::invalid_argument for a name that is a SettingsType name or a number,
    /// and for any other type.
    template <class T>
    void SetCustom(const std::string& name, const T& value);
    /// A text literal is a text flag.
    void SetCustom(const std::string& name, const char* value) { SetCustom<std::string>(name, value); }
    /// Reads a custom flag into `result`; false (with `result` empty, 0 or false and a warning
    /// logged) when it was never set. Raises std::invalid_argument for an unsupported type.
    template <class T>
    bool GetCustom(const std::string& name, T& result);

protected:
    /// Stores `value`, already the flag's text form, and writes the file.
    virtual void setCustomText(const std::string& name, const std::string& value) = 0;
    /// The flag's text; false (with the warning logged) when it was never set.
    virtual bool getCustomText(const std::string& name, std::string& text) = 0;
    /// Raises the custom-flag name errors.
    static void validateCustomName(const std::string& name);
    [[noreturn]] static void badCustomType() {
        throw std::invalid_argument("Invalid type for custom flag, it can be string, int, bool or float!");
    }
};

template <class T>
void ISettings::SetCustom(const std::string& name, const T& value) {
    validateCustomName(name);
    if constexpr (std::is_same_v<T, std::string>)
        setCustomText(name, value);
    else if constexpr (std::is_same_v<T, int>)
        setCustomText(name, ValueText::fromInt(value));
    else if constexpr (std::is_same_v<T, bool>)
        setCustomText(name, ValueText::fromBool(value));
    else if constexpr (std::is_same_v<T, float>)
        setCustomText(name, ValueText::fromFloat(value));
    else
        badCustomType();
}

template <class T>
bool ISettings::GetCustom(const std::string& name, T& result) {
    constexpr bool supported = std::is_same_v<T, std::string> || std::is_same_v<T, int> ||
                               std::is_same_v<T, bool> || std::is_same_v<T, float>;
    if constexpr (!supported) {
        badCustomType();
    } else {
        std::string text;
        const bool found = getCustomText(name, text);
        if constexpr (std::is_same_v<T, std::string>)
            result = found ? text : std::string();
        else if constexpr (std::is_same_v<T, int>)
            result = found ? ValueText::toInt(text) : 0;
        else if constexpr (std::is_same_v<T, bool>)
            result = found ? ValueText::toBool(text) : false;
        else
            result = found ? ValueText::toFloat(text) : 0.f;
        return found;
    }
}

}  // namespace KavoUtils::Data
