#pragma once
// The UI's pointer handling: hits on canvases come before the scene's objects, presses and
// clicks go to buttons, sliders and input fields, and one object is the selected one.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class Object;

/// One element under a point. Transient: valid during the current call.
struct UIHit {
    Handle<Object> object;
    Handle<Graphic> graphic;
    /// The point in the hit canvas's units.
    Vec2 canvasPoint;
};

struct UI {
    /// The UI elements (raycast targets of active canvases) under a window pixel (bottom-left
    /// origin, as Input::mousePosition), topmost first.
    static std::vector<UIHit> raycastUI(Vec2 screen);
    /// Whether the pointer (the mouse, or the first touch it follows) is over a UI element; the
    /// scene's pointer handling skips such presses.
    static bool pointerOverUI();

    /// The window pixel (bottom-left origin) at the centre of a UI element (an object with a
    /// RectTransform under a canvas); false, `screen` unchanged, for any other object.
    static bool screenPointOf(const Object& object, Vec2& screen);

    /// The selected object (the last pressed selectable, or the focused input field), or empty.
    static Handle<Object> selected();
    /// Selects `object` (null clears); an input field that loses the selection ends its edit.
    static void setSelected(Object* object);

    /// Engine only: installs the per-frame pointer handling and the overlay pass for the
    /// current renderer (called by every canvas when it wakes; cheap when installed).
    static void ensureInstalled();
    /// Engine only: one frame of pointer handling (run before the components' update).
    static void processPointer();
};

}  // namespace engine
