#pragma once
// The connect game's scene: the board, its six column zones, the pieces and the close button.

#include <string>

namespace KavoUtils::Games::Connect {

/// Registers the scene builder under `sceneName` (a game scene name such as "cap1game1").
void registerConnectGame(const std::string& sceneName = "cap1game1");

}  // namespace KavoUtils::Games::Connect
