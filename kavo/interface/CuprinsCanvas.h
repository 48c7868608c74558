#pragma once
// The table of contents panel.

#include "engine/core/Handle.h"
#include "kavo/interface/InterfaceCanvasElement.h"

namespace engine {
class Button;
}

namespace KavoUtils::Interface::UI {

class CuprinsCanvas : public InterfaceCanvasElement {
public:
    engine::Handle<engine::Button> closeButton;

    void Activate() override;
    /// Hides the panel; ElementClosed follows 0.1 s later.
    void closeMe() override;

protected:
    void start() override;
};

}  // namespace KavoUtils::Interface::UI
