/*
 * Keeps one number within its bounds and mirrors it as a 0 to 1 fraction onto the x anchors of the
 * fill and handle. Pointer presses and drags become a fraction of an area's width and go through
 * setNormalizedValue to setValue, which raises the event. Start-up uses the silent setter instead.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Slider::Slider(const Slider& o)
    : Selectable(o),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      value_(o.value_) {}

float Slider::clampValue(float v) const {
    // The bounds may be reversed, but std::clamp needs them in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // Also works for reversed bounds: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    // Compared after clamping and rounding, so dragging past an end or within one whole step
    // raises no event.
    if (nv == value_) {
        updateVisuals();
        return;
    }
    value_ = nv;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) f->anchorMax.x = t;
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::start() {
    setValueWithoutNotify(value_);
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    // Repeated here because the public bounds and handles can change without a setter running.
    updateVisuals();
}

void Slider::setFromPointer(Vec2 screen) {
    // The handle moves inside its parent's rectangle; without a handle, the slider's own.
    const RectTransform* area = nullptr;
    if (const RectTransform* h = handleRect.get())
        if (Object* p = h->object().parent()) area = p->getComponent<RectTransform>();
    if (!area) area = object().getComponent<RectTransform>();
    const Canvas* c = object().getComponentInParent<Canvas>();
    if (!area || !c) return;
    const Rect r = area->rectInCanvas();
    if (r.w == 0) return;
    const Vec2 p = c->screenToCanvas(screen);
    // With r.x = 100 and r.w = 200, a pointer at 150 gives 0.25.
    setNormalizedValue((p.x - r.x) / r.w);
}

void Slider::onPointerDown(Vec2 screen) {
    setFromPointer(screen);
}
void Slider::onDrag(Vec2 screen) {
    setFromPointer(screen);
}

}  // namespace engine
