#pragma once
// Base of the UI controls: an interactable flag and colour tints for the normal, pressed and
// disabled states, applied to a target graphic.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

class Selectable : public Component {
public:
    /// When false the control ignores the pointer (hits still stop on it) and shows `disabledColor`.
    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor = {0.96f, 0.96f, 0.96f, 1};
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
    /// The graphic tinted; the Graphic on the same object when unset.
    Handle<Graphic> targetGraphic;

    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return highlighted_; }

    // Pointer callbacks from the UI, with the pointer in window pixels (bottom-left origin).
    virtual void onPointerDown(Vec2 screen) { (void)screen; }
    virtual void onDrag(Vec2 screen) { (void)screen; }
    virtual void onPointerUp(Vec2 screen) { (void)screen; }
    /// Down and up on the same control.
    virtual void onPointerClick() {}
    virtual void onSelect() {}
    virtual void onDeselect() {}

    /// Engine only: state kept by the UI.
    void setPressed(bool pressed) { pressed_ = pressed; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

protected:
    void lateUpdate() override;
    void onDisable() override;
    Graphic* target() const;

private:
    bool pressed_ = false;
    bool highlighted_ = false;
};

}  // namespace engine
