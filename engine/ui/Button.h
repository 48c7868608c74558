#pragma once
// A button: raises `onClick` when pressed and released on it while interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Button() = default;
    /// Copies start with no listeners: handlers bound to the original must not fire for a copy.
    Button(const Button& other) : Selectable(other) {}

    Event<> onClick;

    /// Clicks the button as the pointer would (nothing when not interactable or inactive).
    void click();
    void onPointerClick() override { click(); }
};

}  // namespace engine
