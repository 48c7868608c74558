/*
 * Makes a UI element act only after it has been held down long enough, while a frame of dots fills
 * up around it. With the gate on, update() turns a Button's state into press() and release(), adds
 * up the held time and runs the action once it is full; other elements need those two calls from
 * outside. A hold that ends early goes to refuse(), which starts a shake and a hint that update()
 * then plays out. With the gate off, awake() ties the action to the plain click instead.
 */
#include "kavo/interface/CanvasGrownUpGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kavo/interface/GrownUpGate.h"
#include "kavo/interface/InterfaceWidgets.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/sound/AudibleSound.h"

namespace KavoUtils::Interface {

namespace W = Widgets;

namespace {
constexpr float kHintSeconds = 2.5f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kDotSize = 22;
const engine::Color kDotOff{0.11f, 0.21f, 0.34f, 0.25f};
const engine::Color kDotOn = engine::Color::hex(0x2dc653);

/// The point at `f` (0..1) along the frame `w` x `h` around the centre, clockwise from the top
/// middle, as a clock's hand goes.
engine::Vec2 alongFrame(float f, float w, float h) {
    // Walks the four sides as one line. For 352 x 152 the perimeter is 1008; f = 0.25 gives d =
    // 252 + 176 = 428, which is 76 past the top right corner, so the point is (176, 0), the middle
    // of the right side.
    const float perimeter = 2 * (w + h);
    float d = std::fmod(f * perimeter + w / 2, perimeter);  // from the top-left corner
    if (d < w) return {-w / 2 + d, h / 2};
    d -= w;
    if (d < h) return {w / 2, h / 2 - d};
    d -= h;
    if (d < w) return {w / 2 - d, -h / 2};
    d -= w;
    return {-w / 2, -h / 2 + d};
}
}  // namespace

float CanvasGrownUpGate::progress() const {
    return holding_ && holdSeconds > 0 ? std::min(1.f, held_ / holdSeconds) : 0.f;
}

int CanvasGrownUpGate::litDots() const {
    // Half of the hold lights 0.5 * 28 = 14 dots. The small addition keeps a product that rounds
    // to just under a whole number from losing a dot.
    return static_cast<int>(std::floor(progress() * static_cast<float>(RING_DOTS) + 0.001f));
}

void CanvasGrownUpGate::awake() {
    gated_ = GrownUpGate::enabled();
    if (!gated_) {
        if (auto* button = object().getComponent<engine::Button>())
            subscribe(button->onClick, [this] {
                // The action is looked up at the click, so it may be set or replaced after
                // awake().
                if (action) action();
            });
        return;
    }
}

void CanvasGrownUpGate::buildRing() {
    // Built on the first press, so the owner may still set the gap and the hint's side.
    if (!dots_.empty()) return;
    const auto* rect = object().getComponent<engine::RectTransform>();
    const engine::Vec2 size = rect ? rect->sizeDelta : engine::Vec2{300, 100};
    const float w = size.x + 2 * frameGap, h = size.y + 2 * frameGap;
    for (int i = 0; i < RING_DOTS; ++i) {
        const float f = static_cast<float>(i) / RING_DOTS;
        auto& dot = W::image(&object(), object().name() + "GateDot" + std::to_string(i), alongFrame(f, w, h),
                             {kDotSize, kDotSize}, kDotOff, "dot");
        // Keeps the dots out of pointer hits, so they cannot take the press from the element.
        dot.raycastTarget = false;
        dot.object().setActive(false);
        dots_.push_back(dot.handle<engine::Image>());
    }
    auto& hint = W::text(&object(), object().name() + "GateHint", InterfaceTexts::get(GrownUpGate::ASK_TEXT),
                         {0, (hintAbove ? 1.f : -1.f) * (size.y / 2 + frameGap + 40)}, {900, 70}, 44,
                         engine::Color::hex(0xe63946));
    hint.object().setActive(false);
    hint_ = hint.handle<engine::Text>();
}

void CanvasGrownUpGate::onDestroy() {
    if (saying_) saying_->Stop();
    saying_.reset();
}

void CanvasGrownUpGate::press() {
    if (!gated_ || holding_) return;
    buildRing();
    holding_ = true;
    held_ = 0;
    drawRing();
}

void CanvasGrownUpGate::release() {
    // Let go before the ring closed: a child's press.
    if (holding_) refuse();
}

void CanvasGrownUpGate::update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
        // A quick sideways shake, dying out; the canvas draws no turned elements.
        const float t = kShakeSeconds - shakeLeft_;
        // The swing shrinks with the time left: up to 14 at the start, 7 at 0.25 s. The last step
        // gives 0, which puts the element back exactly on restX_.
        const float x = shakeLeft_ > 0 ? 14 * std::sin(t * 45) * shakeLeft_ / kShakeSeconds : 0;
        auto p = object().transform().localPosition();
        object().transform().setLocalPosition({restX_ + x, p.y, p.z});
    }
    if (hintLeft_ > 0) {
        hintLeft_ -= dt;
        if (hintLeft_ <= 0)
            if (auto* h = hint_.get()) h->object().setActive(false);
    }
    if (!gated_) return;
    if (auto* button = object().getComponent<engine::Button>()) {
        // A button that stops being interactable during a hold counts as let go, so the hold is
        // refused.
        const bool pressed = button->isPressed() && button->interactable;
        if (pressed && !wasPressed_) press();
        if (!pressed && wasPressed_) release();
        wasPressed_ = pressed;
    }
    if (!holding_) return;
    held_ += dt;
    drawRing();
    if (held_ < holdSeconds) return;
    // Cleared before the action runs, so the pointer coming up later finds no hold and release()
    // does not refuse.
    holding_ = false;
    held_ = 0;
    drawRing();
    engine::Console::log("GrownUpGate: " + object().name() + " held by a grown-up");
    if (action) action();
}

void CanvasGrownUpGate::drawRing() {
    const int lit = litDots();
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
        auto* dot = dots_[static_cast<std::size_t>(i)].get();
        if (!dot) continue;
        dot->object().setActive(holding_);
        dot->color = i < lit ? kDotOn : kDotOff;
    }
}

void CanvasGrownUpGate::refuse() {
    if (gated_) buildRing();
    holding_ = false;
    held_ = 0;
    drawRing();
    engine::Console::log("GrownUpGate: ask a grown-up (" + object().name() + ")");
    // A refusal during a shake must not take the displaced x as the rest position, or the element
    // would drift.
    if (shakeLeft_ <= 0) {
        restX_ = object().transform().localPosition().x;
        shakeLeft_ = kShakeSeconds;
    }
    if (auto* h = hint_.get()) {
        h->object().setActive(true);
        hintLeft_ = kHintSeconds;
    }
    GrownUpGate::sayAskGrownUp(saying_);
}

}  // namespace KavoUtils::Interface
