#pragma once
// A chapter button of the main interface ("cap1", "cap2", ...) or the intro button ("intro").

#include "engine/core/Handle.h"
#include "kavo/interface/InterfaceButton.h"

namespace KavoUtils::Interface::CapitolInterface {

class CapButton : public InterfaceButton {
public:
    engine::Handle<KavoUtils::Events::MouseEventSystem> mouseEventSystem;
    /// Whether the intro plays from the application package (copied from the main interface).
    static inline bool isIntroOffline = false;

    /// Opens the chapter named by the button, or the intro. A name that is neither "intro" nor
    /// "cap" and a number is reported and does nothing.
    void openCap();

protected:
    void awake() override {}
    void start() override;
};

}  // namespace KavoUtils::Interface::CapitolInterface
