#pragma once
// Every user setting; a value's name is its key in the settings file.

#include <optional>
#include <string>
#include <string_view>

namespace KavoUtils::Data {

/// The numbers 10 and 11 belonged to settings that are gone; they are not reused.
enum class SettingsType {
    RESOLUTION = 0,
    BACKGROUND_VOLUME = 1,
    SFX_VOLUME = 2,
    VOICE_VOLUME = 3,
    MOVIE_VOLUME = 4,
    QUALITY = 5,
    PLAYED_INTRO = 6,
    OFFLINE_VIDEO = 7,
    GGS_ASK_STATE = 8,
    GGS_AUTO_LOGIN = 9,
    PROMPT_FOR_UPDATE = 12,
    ACCEPTED_PRIVACY_POLICY = 13,
    VERSION = 14,
    MOBILE_VIDEO_PLAYBACK_MODE = 15,
};

/// Every value, in numbering order.
inline constexpr SettingsType kAllSettingsTypes[] = {
    SettingsType::RESOLUTION,        SettingsType::BACKGROUND_VOLUME,
    SettingsType::SFX_VOLUME,        SettingsType::VOICE_VOLUME,
    SettingsType::MOVIE_VOLUME,      SettingsType::QUALITY,
    SettingsType::PLAYED_INTRO,      SettingsType::OFFLINE_VIDEO,
    SettingsType::GGS_ASK_STATE,     SettingsType::GGS_AUTO_LOGIN,
    SettingsType::PROMPT_FOR_UPDATE, SettingsType::ACCEPTED_PRIVACY_POLICY,
    SettingsType::VERSION,           SettingsType::MOBILE_VIDEO_PLAYBACK_MODE,
};

/// The value's name ("BACKGROUND_VOLUME"), which is also its key in the file.
std::string_view toString(SettingsType type);
/// The value named `name` exactly, if any.
std::optional<SettingsType> settingsTypeFromName(std::string_view name);

}  // namespace KavoUtils::Data
