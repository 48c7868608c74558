#pragma once
// Picture quality levels: a named list, the current level, and what each level sets.

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// How textures are sampled when drawn scaled.
enum class TextureFilter { Nearest, Linear, Best };

/// One quality level. Renderers read the current level's values when they make textures and
/// present frames.
struct QualityLevel {
    std::string name;
    TextureFilter textureFilter = TextureFilter::Linear;
    bool vsync = true;
};

struct QualitySettings {
    /// The level names in order (index = level), e.g. "Very Low" ... "Ultra".
    static std::vector<std::string> names();
    static int levelCount();
    /// Index of the current level.
    static int currentLevel();
    /// Switches to `index`: the texture filter applies to textures made from now on, the vsync
    /// flag to the next frame. An index outside the list is logged as an error and ignored.
    static void setLevel(int index);
    static const QualityLevel& current();
    static TextureFilter textureFilter() { return current().textureFilter; }
    static bool vsync() { return current().vsync; }
    /// Raised with the new index after every successful `setLevel` (main thread).
    static Event<int>& levelChanged();
    /// Replaces the list (a product may define its own) and selects `currentLevel`.
    static void setLevels(std::vector<QualityLevel> levels, int currentLevel);
    /// Tests: the default list with its default level.
    static void reset();
    /// The default level of the default list.
    static constexpr int defaultLevel = 3;
};

}  // namespace engine
