#pragma once
// Turns a link in a UI text into a click target that opens an address in the system browser.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace KavoUtils::Interface::UI {

class TextLinkHandler : public engine::Component {
public:
    /// Links whose identifier starts with this open `URL`.
    std::string LinkID = "SUPPORT_LINK_ID";
    /// Empty: the publisher's support page from the product ("SUPPORT_PAGE").
    std::string URL;
    engine::Handle<engine::Text> text;

    /// The link under a window pixel (bottom-left origin) opens URL; true when one did.
    bool clickAt(engine::Vec2 screen);

protected:
    void awake() override;
    void update() override;
};

}  // namespace KavoUtils::Interface::UI
