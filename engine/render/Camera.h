#pragma once
// The orthographic camera: world units of 100 px, a reference view of 19.2 x 10.8 units,
// letterboxed into the window.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    /// Half the view height in world units (5.4 shows the 10.8-unit reference height).
    float orthographicSize = 5.4f;
    /// Width / height of the view; the window is letterboxed to it.
    float aspect = 16.f / 9.f;
    Color background = Color::black();
    /// Higher depth draws later (on top); the main camera is the enabled one with the lowest.
    int depth = 0;
    /// The part of the window given to this camera, normalised, origin at the bottom left (a
    /// letterboxing script sets it); the view is letterboxed to `aspect` inside it.
    Rect rect{0, 0, 1, 1};
    /// Fills the viewport with `background` before drawing; off for a camera drawn over another.
    bool clearBackground = true;

    /// The enabled camera with the lowest depth in the active or persistent scene, or null.
    static Camera* main();
    /// Every enabled camera of the active and persistent scenes, lowest depth first (draw order).
    static std::vector<Camera*> all();

    /// The part of the window this camera draws into, in pixels (top-left origin).
    Rect viewportPixels() const;
    /// World point -> window pixels (origin at the bottom left, as Input::mousePosition).
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 pixels) const;
    /// Pixels per world unit at the current window size.
    float pixelsPerUnit() const;
    /// The world rectangle the camera sees.
    Rect worldView() const;
    /// Whether the window pixel (origin at the bottom left) falls inside the viewport.
    bool screenPointInView(Vec2 pixels) const;
};

}  // namespace engine
