#pragma once
// The application's scenes: registration by name, and the first scene.

#include <string>

namespace KavoUtils::Interface {

struct LaunchOptions;

/// Registers every scene of the application; the first scene reads `productFile`.
void registerShellScenes(const std::string& productFile);
/// Registers the game scenes that the product file's "games" map names, each playing its kind
/// from the game catalogue; a malformed file registers none (the start scene reports it).
void registerProductGames(const std::string& productFile);
/// The scene a run starts in.
std::string firstSceneName(const LaunchOptions& options);
/// The application's own commands of the automation driver.
void registerScriptCommands();

}  // namespace KavoUtils::Interface
