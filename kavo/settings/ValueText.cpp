/*
 * Converts settings values between their typed form and text. Reading trims blanks and falls back
 * to 0 or false on unusable text instead of throwing. The readers share parseDecimal, which works
 * in double so that toInt and toFloat can check their own range before narrowing.
 */
#include "kavo/settings/ValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace KavoUtils::Data::ValueText {

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<double> parseDecimal(std::string text) {
    text = trimmed(text);
    // A comma becomes the decimal point just when no point is present: "0,5" reads as 0.5, while
    // "1,234.5" keeps its comma and is rejected below.
    if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string fromFloat(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string fromInt(int value) {
    return std::to_string(value);
}

std::string fromBool(bool value) {
    return value ? "true" : "false";
}

int toInt(const std::string& raw) {
    const std::string text = trimmed(raw);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return value;
    const auto d = parseDecimal(text);
    // The bounds lie one past the int range because the cast truncates toward zero: "2147483647.9"
    // still gives 2147483647, while "2147483648" gives 0. Casting a double beyond them would be
    // undefined.
    if (!d || *d >= 2147483648.0 || *d <= -2147483649.0) return 0;
    return static_cast<int>(*d);
}

float toFloat(const std::string& text) {
    const auto d = parseDecimal(text);
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return 0.f;
    return static_cast<float>(*d);
}

bool toBool(const std::string& raw) {
    std::string text = trimmed(raw);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    // Here "1" and "0,5" come out true, "0" and "yes" false.
    const auto d = parseDecimal(text);
    return d && *d != 0;
}

}  // namespace KavoUtils::Data::ValueText
