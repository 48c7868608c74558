/*
 * Answers questions about size, display modes and full screen from the live SDL window when there
 * is one, and from remembered values or the Display when there is none. The setters record a
 * request before applying it, so a run without a window reads back what it set. The window is
 * looked up on each call and not cached, so one made or destroyed in between is noticed.
 */
#include "engine/platform/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Display.h"

namespace engine {

namespace {

struct State {
    int width = 0, height = 0;  // last size set (0: none)
    bool fullScreen = false;
    int sleepTimeout = Screen::SystemSetting;
};

State& state() {
    static State s;
    static const ProcessState::Registrar registrar{"Screen", &Screen::reset};
    return s;
}

// The runtime's window, if it has one: the engine makes at most one window at a time.
SDL_Window* window() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    // SDL hands out window ids counting up from 1; the first live one is taken.
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

}  // namespace

int Screen::width() {
    if (SDL_Window* w = window()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        return width;
    }
    return state().width > 0 ? state().width : Display::width();
}

int Screen::height() {
    if (SDL_Window* w = window()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        return height;
    }
    return state().height > 0 ? state().height : Display::height();
}

Resolution Screen::currentResolution() {
    if (SDL_Window* w = window()) {
        SDL_DisplayMode mode{};
        // SDL reports failure as a negative index, which becomes display 0.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
        if (SDL_GetCurrentDisplayMode(display, &mode) == 0) return {mode.w, mode.h, mode.refresh_rate};
    }
    return {width(), height(), 0};
}

std::vector<Resolution> Screen::resolutions() {
    std::vector<Resolution> out;
    if (SDL_Window* w = window()) {
        const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
        for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
            Resolution r{mode.w, mode.h, mode.refresh_rate};
            // Modes that differ only in pixel format look alike once reduced to size and refresh
            // rate, so repeats are dropped.
            if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
        }
    }
    // Callers get at least one entry, even without a window.
    if (out.empty()) out.push_back(currentResolution());
    return out;
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Console::error("SCREEN: cannot switch to " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    State& s = state();
    s.width = width;
    s.height = height;
    if (SDL_Window* w = window()) {
        // Full screen is left first because a full-screen window follows the display's mode and
        // not the size given next.
        if (!fullScreen) SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowSize(w, width, height);
    }
    setFullScreen(fullScreen);
}

bool Screen::fullScreen() {
    // SDL's desktop full-screen flag includes this bit, so the test covers both kinds.
    if (SDL_Window* w = window()) return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    return state().fullScreen;
}

void Screen::setFullScreen(bool fullScreen) {
    // Recorded even if the switch below fails; with a window, fullScreen reads the window's flags
    // and not this value.
    state().fullScreen = fullScreen;
    if (SDL_Window* w = window())
        if (SDL_SetWindowFullscreen(w, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Console::warning(std::string("SCREEN: cannot switch full screen: ") + SDL_GetError());
}

int Screen::sleepTimeout() {
    return state().sleepTimeout;
}

void Screen::setSleepTimeout(int timeout) {
    state().sleepTimeout = timeout;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Only "never" keeps the screen on; any other value hands the decision back to the system.
    if (timeout == NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Screen::reset() {
    // Only the remembered values go back to their defaults; an open window and the screen saver
    // stay as they are.
    state() = State{};
}

}  // namespace engine
