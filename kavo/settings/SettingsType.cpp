/*
 * Maps settings to their key text and back, with the switch as the one source of names, so both
 * directions stay in step.
 */
#include "kavo/settings/SettingsType.h"

namespace KavoUtils::Data {

std::string_view toString(SettingsType type) {
    switch (type) {
        case SettingsType::RESOLUTION:
            return "RESOLUTION";
        case SettingsType::BACKGROUND_VOLUME:
            return "BACKGROUND_VOLUME";
        case SettingsType::SFX_VOLUME:
            return "SFX_VOLUME";
        case SettingsType::VOICE_VOLUME:
            return "VOICE_VOLUME";
        case SettingsType::MOVIE_VOLUME:
            return "MOVIE_VOLUME";
        case SettingsType::QUALITY:
            return "QUALITY";
        case SettingsType::PLAYED_INTRO:
            return "PLAYED_INTRO";
        case SettingsType::OFFLINE_VIDEO:
            return "OFFLINE_VIDEO";
        case SettingsType::GGS_ASK_STATE:
            return "GGS_ASK_STATE";
        case SettingsType::GGS_AUTO_LOGIN:
            return "GGS_AUTO_LOGIN";
        case SettingsType::PROMPT_FOR_UPDATE:
            return "PROMPT_FOR_UPDATE";
        case SettingsType::ACCEPTED_PRIVACY_POLICY:
            return "ACCEPTED_PRIVACY_POLICY";
        case SettingsType::VERSION:
            return "VERSION";
        case SettingsType::MOBILE_VIDEO_PLAYBACK_MODE:
            return "MOBILE_VIDEO_PLAYBACK_MODE";
    }
    // Reached just for a number outside the enumeration, such as 10 cast to the type.
    return "";
}

// Compares the name with the text of each listed value, case included, so "quality" finds nothing.
// A new setting needs both a switch case and an entry in kAllSettingsTypes: without the entry it
// is not found here, and validateCustomName would accept its name for a custom flag.
std::optional<SettingsType> settingsTypeFromName(std::string_view name) {
    for (SettingsType type : kAllSettingsTypes)
        if (toString(type) == name) return type;
    return std::nullopt;
}

}  // namespace KavoUtils::Data
