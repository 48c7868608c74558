#pragma once
// The grown-up gate of a panel's button or link (a UI element on a canvas): the same hold as the
// world buttons' gate, with its ring drawn as a frame of dots that light up one by one around
// the element.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace KavoUtils::Sound {
class AudibleSound;
}

namespace KavoUtils::Interface {

/// On a UI element: with the product's gate on, `action` runs only once the element has been held
/// for `holdSeconds`; letting go early, or `refuse()`, shakes it and says "ask a grown-up". With
/// the gate off, a Button on the same object runs `action` on its click, as before. Elements that
/// are not buttons (a link in a text) report the pointer with `press()` and `release()`.
class CanvasGrownUpGate : public engine::Component {
public:
    static constexpr int RING_DOTS = 28;

    std::function<void()> action;
    float holdSeconds = 2.f;
    /// Canvas px between the element's edge and its ring of dots.
    float frameGap = 26;
    /// "Ask a grown-up" shows above the element instead of below it (where a button sits under it).
    bool hintAbove = false;

    /// Whether this element asks to be held (read once, when it is added).
    bool gated() const { return gated_; }
    bool holding() const { return holding_; }
    /// 0..1 of the hold.
    float progress() const;
    /// How many of the ring's dots are lit.
    int litDots() const;

    /// The pointer went down on the element / came up (anywhere).
    void press();
    void release();
    void refuse();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void buildRing();
    void drawRing();

    bool gated_ = false;
    bool holding_ = false;
    bool wasPressed_ = false;
    float held_ = 0;
    float hintLeft_ = 0;
    float shakeLeft_ = 0;
    float restX_ = 0;
    std::vector<engine::Handle<engine::Image>> dots_;
    engine::Handle<engine::Text> hint_;
    std::shared_ptr<KavoUtils::Sound::AudibleSound> saying_;
};

}  // namespace KavoUtils::Interface
