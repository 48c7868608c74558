#pragma once
// A horizontal slider: a value between `minValue` and `maxValue`, set by dragging along the
// slider's rectangle (or the handle's area), shown by a fill and a handle.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    Slider() = default;
    Slider(const Slider& other);

    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    /// Its right edge follows the value (anchorMax.x = normalised value).
    Handle<RectTransform> fillRect;
    /// Anchored at the value along x.
    Handle<RectTransform> handleRect;
    /// Raised with the new value whenever it changes (by code or by the pointer).
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds with `wholeNumbers`); raises onValueChanged when the value changed.
    void setValue(float v);
    /// Sets the value without raising the event.
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(Vec2 screen) override;
    void onDrag(Vec2 screen) override;

protected:
    void start() override;
    void lateUpdate() override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 screen);
    float value_ = 0.f;
};

}  // namespace engine
