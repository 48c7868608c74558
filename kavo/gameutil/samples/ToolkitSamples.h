#pragma once
// Small scenes that show the game toolkit working on its own: an arithmetic exercise with the
// on-screen number keyboard, a grid, the steerable characters and the keyboard events.

namespace KavoUtils::GameUtil::Samples {

inline constexpr const char* kMathSample = "ToolkitSampleMath";
inline constexpr const char* kGridSample = "ToolkitSampleGrid";
inline constexpr const char* kCharactersSample = "ToolkitSampleCharacters";
inline constexpr const char* kFlappySample = "ToolkitSampleFlappy";
inline constexpr const char* kKeyboardSample = "ToolkitSampleKeyboard";

/// Registers the five sample scenes under the names above.
void registerToolkitSamples();

}  // namespace KavoUtils::GameUtil::Samples
