#include "kavo/interface/TextLinkHandler.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Interface::UI {

void TextLinkHandler::awake() {
    if (!text.get())
        if (auto* t = object().getComponent<engine::Text>()) text = t->handle<engine::Text>();
    if (URL.empty())
        if (auto* config = ProductConfig::getInstance()) URL = config->publisherAddress("SUPPORT_PAGE");
}

void TextLinkHandler::update() {
    if (engine::Input::getMouseButtonUp(0)) clickAt(engine::Input::mousePosition());
}

bool TextLinkHandler::clickAt(engine::Vec2 screen) {
    engine::Text* t = text.get();
    if (!t || !t->containsScreenPoint(screen)) return false;
    const std::string link = t->linkAt(screen);
    if (link.empty() || link.rfind(LinkID, 0) != 0) return false;
    return engine::Application::openURL(URL);
}

}  // namespace KavoUtils::Interface::UI
