#pragma once
// A screen resolution and its text form "1024x768".

#include <string>

#include "engine/platform/Screen.h"

namespace KavoUtils::Data {

/// Width and height in pixels (the refresh rate is not stored).
using Resolution = engine::Resolution;

/// width + "x" + height, e.g. "1024x768".
std::string resolutionToString(Resolution resolution);
/// Parses "1024x768": exactly one "x", both parts 32-bit integers, neither -1. Raises
/// std::invalid_argument("Input string was in wrong format, accaptable format is for ex. 1024x768")
/// for anything else.
Resolution stringToResolution(const std::string& text);

}  // namespace KavoUtils::Data
