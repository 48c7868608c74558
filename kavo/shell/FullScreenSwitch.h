#pragma once
// Full screen or a window on the desktop: full screen unless the user chose a window (F11,
// Alt+Enter or the settings panel; the choice is kept in the preference store) or the command
// line decides for the run (--window, --fullscreen).

#include "engine/core/Component.h"

namespace KavoUtils::Interface {

class FullScreenSwitch : public engine::Component {
public:
    /// The preference-store key of the choice: 1 full screen, 0 a window.
    static constexpr const char* PREFERENCE = "FULL_SCREEN";

    /// Whether the app starts full screen: as --fullscreen or --window say, else the kept choice
    /// (full screen when there is none).
    static bool startsFullScreen(bool windowOption, bool fullScreenOption);
    /// Switches to full screen or a window, keeps the choice and logs it.
    static void set(bool fullScreen);
    static void toggle();

protected:
    /// Logs the screen ("Screen: full screen 1920x1080") once the window has its size.
    void start() override;
    /// F11, or Enter with Alt held, toggles.
    void update() override;
};

}  // namespace KavoUtils::Interface
