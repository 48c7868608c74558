#pragma once
// Turns a link in a UI text into a click target that opens an address in the system browser.
// With the grown-up gate on, the link opens only once it has been held (CanvasGrownUpGate).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace KavoUtils::Interface {
class CanvasGrownUpGate;
}

namespace KavoUtils::Interface::UI {

class TextLinkHandler : public engine::Component {
public:
    /// Links whose identifier starts with this open `URL`.
    std::string LinkID = "SUPPORT_LINK_ID";
    /// Empty: the publisher's support page from the product ("SUPPORT_PAGE").
    std::string URL;
    engine::Handle<engine::Text> text;

    /// The link under a window pixel (bottom-left origin) opens URL; true when one did. With the
    /// gate on a click is a child's press: it is refused and nothing opens.
    bool clickAt(engine::Vec2 screen);
    /// Whether a link of LinkID is under a window pixel.
    bool linkUnder(engine::Vec2 screen) const;

protected:
    void awake() override;
    void update() override;

private:
    bool open();

    engine::Handle<CanvasGrownUpGate> gate_;
};

}  // namespace KavoUtils::Interface::UI
