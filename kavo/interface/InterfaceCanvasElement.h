#pragma once
// A panel over the main interface that switches pointer capture off while it is open and
// reports when it closes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Canvas;
class Object;
}  // namespace engine

namespace KavoUtils::Interface::UI {

class InterfaceCanvasElement : public engine::Component {
public:
    /// Raised with the panel when it has closed.
    engine::Event<InterfaceCanvasElement*> ElementClosed;
    engine::Handle<engine::Canvas> canvas;

    /// What is shown and hidden; the object itself when unset. Kept apart from the component's
    /// own object so the panel's timers go on while it is hidden.
    engine::Handle<engine::Object> content;

    virtual void dispatchClosed() { ElementClosed.invoke(this); }
    virtual void Activate() = 0;
    virtual void closeMe() = 0;

protected:
    void awake() override;
    /// Switches the scene's pointer events on or off.
    static void setCapture(bool capture);

public:
    void setVisible(bool visible);
    bool isVisible() const;
};

}  // namespace KavoUtils::Interface::UI
