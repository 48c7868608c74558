#pragma once
// The system's own modal message box, for questions asked outside the scene (update download).
// Not the application's in-scene message panel.

#include <string>
#include <vector>

namespace engine {

enum class MessageBoxKind { Information, Warning, Error };

struct NativeMessageBox {
    /// Shows a modal box with `buttons` (texts, left to right) and blocks until one is pressed;
    /// returns its index. Headless, without a display or when the box cannot be shown, it logs
    /// "MESSAGE_BOX: title: message" and returns `defaultButton` at once. Main thread only.
    static int show(MessageBoxKind kind, const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, int defaultButton = 0);
};

}  // namespace engine
