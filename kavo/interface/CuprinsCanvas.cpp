/*
 * Shows the contents panel and hides it on its close button, holding back the closed event for a
 * moment after hiding.
 */
#include "kavo/interface/CuprinsCanvas.h"

#include "engine/ui/Button.h"

namespace KavoUtils::Interface::UI {

void CuprinsCanvas::start() {
    if (auto* b = closeButton.get()) subscribe(b->onClick, [this] { closeMe(); });
}

void CuprinsCanvas::Activate() {
    setCapture(false);
    setVisible(true);
}

void CuprinsCanvas::closeMe() {
    setVisible(false);
    invoke("closed", 0.1f, [this] { dispatchClosed(); });
}

}  // namespace KavoUtils::Interface::UI
