#pragma once
// The application's sorting layers, in draw order. Every name but "Default" carries its
// stacking number, which is how the pointer-event processor ranks objects.

#include <string>
#include <vector>

namespace KavoUtils::Common {

struct SortingLayerNames {
    static constexpr const char* Background = "Background0";
    static constexpr const char* Game = "Game1";
    static constexpr const char* Foreground = "Foreground2";
    static constexpr const char* Dialog = "Dialog3";
    /// Fade-to-black screens of the scenes.
    static constexpr const char* Fade = "Fade8";
    /// The loading screen, above everything.
    static constexpr const char* Loading = "Loading9";

    /// "Default" first (it ranks below every numbered layer), then by number.
    static std::vector<std::string> all() {
        return {"Default", Background, Game,     Foreground, Dialog, "Layer4",
                "Layer5",  "Layer6",   "Layer7", Fade,       Loading};
    }
};

}  // namespace KavoUtils::Common
