/*
 * Puts a question to the user through SDL's message box and turns the outcome into a button index.
 * Without buttons or a real video driver, in a headless runtime or after an SDL error, the text
 * goes to the log instead.
 */
#include "engine/platform/NativeMessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Console.h"
#include "engine/runtime/Runtime.h"

namespace engine {

int NativeMessageBox::show(MessageBoxKind kind, const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, int defaultButton) {
    const int count = static_cast<int>(buttons.size());
    // With three buttons a default of 5 or -1 becomes 0, so it is a valid index unless the list is
    // empty.
    if (defaultButton < 0 || defaultButton >= count) defaultButton = 0;
    const Runtime* rt = Runtime::current();
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool canShow = count > 0 && !(rt && rt->headless()) && driver &&
                         std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (canShow) {
        std::vector<SDL_MessageBoxButtonData> data;
        for (int i = 0; i < count; ++i) {
            Uint32 flags = 0;
            if (i == defaultButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // The loop index doubles as the button id, so the id SDL reports is already the
            // caller's index.
            data.push_back({flags, i, buttons[static_cast<std::size_t>(i)].c_str()});
        }
        const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                             : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                               : SDL_MESSAGEBOX_INFORMATION;
        const SDL_MessageBoxData box{flags, nullptr,     title.c_str(), message.c_str(),
                                     count, data.data(), nullptr};
        // A box closed without pressing a button leaves -1 here, which the range test below turns
        // into the default button.
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) == 0)
            return pressed >= 0 && pressed < count ? pressed : defaultButton;
        Console::warning(std::string("MESSAGE_BOX: cannot show a message box: ") + SDL_GetError());
    }
    Console::log("MESSAGE_BOX: " + title + ": " + message);
    return count > 0 ? defaultButton : -1;
}

}  // namespace engine
