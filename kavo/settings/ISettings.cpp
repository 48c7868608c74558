/*
 * Checks a custom flag name before SetCustom stores it, throwing for a reserved settings name or
 * for integer text.
 */
#include "kavo/settings/ISettings.h"

#include <charconv>

namespace KavoUtils::Data {

void ISettings::validateCustomName(const std::string& name) {
    if (settingsTypeFromName(name))
        throw std::invalid_argument(
            "Invalid custom flag name, cannot be the same as a flag name defined in SettingsType!");
    int number = 0;
    const std::string_view text = name;
    // Any 32-bit integer text counts, also with blanks around it or a leading "+".
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // from_chars takes no leading plus, so "+7" must lose it here to be caught.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // The number must use up all the text and fit an int: "12ab" stops early and "99999999999"
    // overflows, so both remain usable names.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size())
        throw std::invalid_argument("Custom flag name cannot be number.");
}

}  // namespace KavoUtils::Data
