#pragma once
// The screen: window size, the display's resolution, full screen, and the sleep timeout.

#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    /// Hz; 0 when unknown.
    int refreshRate = 0;
    bool operator==(const Resolution& o) const { return width == o.width && height == o.height; }
};

struct Screen {
    /// Size of the window's drawing area in pixels (headless: the last resolution set, else the
    /// frame size).
    static int width();
    static int height();
    /// The display's current mode (windowed: the desktop; full screen: the mode in use).
    /// Headless: the window size.
    static Resolution currentResolution();
    /// The display's modes, largest first (headless: only the current one).
    static std::vector<Resolution> resolutions();
    /// Resizes the window and switches full screen on or off. Sizes below 1 are ignored (logged).
    static void setResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
    static void setFullScreen(bool fullScreen);

    /// Values of the sleep timeout: never dim or lock while the app runs, or as the system says.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);

    /// Tests: forgets what was set.
    static void reset();
};

}  // namespace engine
