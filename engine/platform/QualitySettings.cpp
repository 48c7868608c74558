/*
 * Holds a process-wide list of quality levels, the index of the selected one and an event for
 * changes. setLevel, setLevels and reset each pass the selected level to apply, which hands its
 * texture filter to SDL as a hint; the vsync flag is only stored here for others to read. The
 * index stays inside the list because setLevel refuses a bad one, setLevels clamps it and an empty
 * list is turned away.
 */
#include "engine/platform/QualitySettings.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {

// The default index 3 lands on "High"; inserting or reordering entries changes which level that
// is.
std::vector<QualityLevel> defaultLevels() {
    return {{"Very Low", TextureFilter::Nearest, false}, {"Low", TextureFilter::Nearest, false},
            {"Medium", TextureFilter::Linear, true},     {"High", TextureFilter::Linear, true},
            {"Very High", TextureFilter::Best, true},    {"Ultra", TextureFilter::Best, true}};
}

struct State {
    std::vector<QualityLevel> levels = defaultLevels();
    int current = QualitySettings::defaultLevel;
    Event<int> changed;
};

State& state() {
    static State s;
    static const ProcessState::Registrar registrar{"QualitySettings", &QualitySettings::reset};
    return s;
}

void apply(const QualityLevel& level) {
    // SDL reads the hint when a texture is made, so it must be set before the level's textures.
    const char* quality = level.textureFilter == TextureFilter::Nearest  ? "0"
                          : level.textureFilter == TextureFilter::Linear ? "1"
                                                                         : "2";
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
}

}  // namespace

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& level : state().levels) out.push_back(level.name);
    return out;
}

int QualitySettings::levelCount() {
    return static_cast<int>(state().levels.size());
}

int QualitySettings::currentLevel() {
    return state().current;
}

const QualityLevel& QualitySettings::current() {
    return state().levels[static_cast<std::size_t>(state().current)];
}

void QualitySettings::setLevel(int index) {
    State& s = state();
    if (index < 0 || index >= static_cast<int>(s.levels.size())) {
        Console::error("QUALITY: there is no quality level " + std::to_string(index) + " (0 to " +
                       std::to_string(static_cast<int>(s.levels.size()) - 1) + ")");
        return;
    }
    s.current = index;
    apply(s.levels[static_cast<std::size_t>(index)]);
    // Raised last, so a handler already sees the new level and hint. Selecting the current level
    // again raises it too.
    s.changed.invoke(index);
}

Event<int>& QualitySettings::levelChanged() {
    return state().changed;
}

void QualitySettings::setLevels(std::vector<QualityLevel> levels, int currentLevel) {
    if (levels.empty()) {
        Console::error("QUALITY: a quality list needs at least one level");
        return;
    }
    State& s = state();
    s.levels = std::move(levels);
    // With six levels, 9 becomes 5 and -2 becomes 0. Unlike setLevel, this raises no event.
    s.current = std::clamp(currentLevel, 0, static_cast<int>(s.levels.size()) - 1);
    apply(current());
}

void QualitySettings::reset() {
    State& s = state();
    s.levels = defaultLevels();
    s.current = defaultLevel;
    s.changed.clear();
    apply(current());
}

}  // namespace engine
