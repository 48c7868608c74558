/*
 * Gives panels their shared plumbing: the canvas is looked up on waking, pointer capture goes
 * through one processor instance, and showing or hiding acts on the content or, failing that, on
 * the whole object.
 */
#include "kavo/interface/InterfaceCanvasElement.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "kavo/events/MouseEventProccessor.h"

namespace KavoUtils::Interface::UI {

void InterfaceCanvasElement::awake() {
    if (auto* c = object().getComponent<engine::Canvas>()) canvas = c->handle<engine::Canvas>();
}

void InterfaceCanvasElement::setCapture(bool capture) {
    KavoUtils::Events::MouseEventProccessor::Instance().setCaptureEvents(capture);
}

void InterfaceCanvasElement::setVisible(bool visible) {
    engine::Object* target = content.get() ? content.get() : &object();
    target->setActive(visible);
}

bool InterfaceCanvasElement::isVisible() const {
    const engine::Object* target = content.get() ? content.get() : &object();
    // An inactive parent also makes this false, even after setVisible(true).
    return target->activeInHierarchy();
}

}  // namespace KavoUtils::Interface::UI
