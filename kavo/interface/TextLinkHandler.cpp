/*
 * Polls the mouse each frame and opens an address when a press on a matching text link counts as a
 * click. awake() fills in unset fields and attaches a grown-up gate whose action is open(). With
 * the gate on, update() only passes presses and releases to it; with the gate off, a button
 * release goes through clickAt() and linkUnder() to open().
 */
#include "kavo/interface/TextLinkHandler.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "kavo/interface/CanvasGrownUpGate.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Interface::UI {

void TextLinkHandler::awake() {
    if (!text.get())
        if (auto* t = object().getComponent<engine::Text>()) text = t->handle<engine::Text>();
    // A URL set before awake() wins over the configured address.
    if (URL.empty())
        if (auto* config = ProductConfig::getInstance()) URL = config->publisherAddress("SUPPORT_PAGE");
    auto& gate = object().getOrAddComponent<CanvasGrownUpGate>();
    gate.action = [this] { open(); };
    // A line of text: the ring close around it, the hint above (buttons sit under links).
    gate.frameGap = 14;
    gate.hintAbove = true;
    gate_ = gate.handle<CanvasGrownUpGate>();
}

void TextLinkHandler::update() {
    const engine::Vec2 pointer = engine::Input::mousePosition();
    if (auto* gate = gate_.get(); gate && gate->gated()) {
        if (engine::Input::getMouseButtonDown(0) && linkUnder(pointer)) gate->press();
        // Passed on wherever the pointer is, so a hold that slid off the link still ends.
        if (engine::Input::getMouseButtonUp(0)) gate->release();
        return;
    }
    if (engine::Input::getMouseButtonUp(0)) clickAt(pointer);
}

bool TextLinkHandler::linkUnder(engine::Vec2 screen) const {
    const engine::Text* t = text.get();
    if (!t || !t->containsScreenPoint(screen)) return false;
    const std::string link = t->linkAt(screen);
    // Searching back from position 0 can match only at the start, so this is a prefix test:
    // "SUPPORT_LINK_ID_2" passes, and an empty LinkID accepts any non-empty link.
    return !link.empty() && link.rfind(LinkID, 0) == 0;
}

bool TextLinkHandler::clickAt(engine::Vec2 screen) {
    if (!linkUnder(screen)) return false;
    // update() returns before clickAt() while gated, so this branch serves direct callers.
    if (auto* gate = gate_.get(); gate && gate->gated()) {
        gate->refuse();
        return false;
    }
    return open();
}

bool TextLinkHandler::open() {
    return engine::Application::openURL(URL);
}

}  // namespace KavoUtils::Interface::UI
