#pragma once
// The pie clock game's scene: a kitchen with four ovens in a row, a clock above each, the hearts
// and the close button.

#include <string>

namespace KavoUtils::Games::PieClock {

/// Registers the scene builder under `sceneName` (a game scene name such as "cap3game5").
void registerPieClockGame(const std::string& sceneName = "cap3game5");

}  // namespace KavoUtils::Games::PieClock
