#pragma once
// The text form of save-file values (every value in a save file is text) and its conversions.

#include <string>

namespace KavoUtils::Data::ValueText {

/// Shortest text that reads back as the same float, with "." ("0.126", "1").
std::string fromFloat(float value);
std::string fromInt(int value);
std::string fromBool(bool value);
/// Integer text; a decimal text is truncated; anything else is 0.
int toInt(const std::string& text);
/// Decimal text with "." (or "," as files written with a decimal comma have it); else 0.
float toFloat(const std::string& text);
/// "true"/"false" in any case; a number is true when it is not 0; anything else false.
bool toBool(const std::string& text);

}  // namespace KavoUtils::Data::ValueText
