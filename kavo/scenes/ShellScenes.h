#pragma once
// The application's scenes: registration by name, and the first scene.

#include <string>

namespace KavoUtils::Interface {

struct LaunchOptions;

/// Registers every scene of the application; the first scene reads `productFile`.
void registerShellScenes(const std::string& productFile);
/// The scene a run starts in.
std::string firstSceneName(const LaunchOptions& options);
/// The application's own commands of the automation driver.
void registerScriptCommands();

}  // namespace KavoUtils::Interface
