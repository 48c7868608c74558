#pragma once
// Keeps the buttons that leave a child's part of the app (quitting, the settings, pages outside the
// app) for a grown-up.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class LineRenderer;
class TextRenderer;
}  // namespace engine
namespace KavoUtils::Sound {
class AudibleSound;
}

namespace KavoUtils::Interface {

/// On a button's object: with the product's gate on, `action` runs only once the button has been
/// held for `holdSeconds` while a ring fills around it; a shorter press, a double tap or `refuse()`
/// (Escape) wiggles the button and says "ask a grown-up". With the gate off `action` runs on a
/// click, as any button's.
class GrownUpGate : public engine::Component {
public:
    /// The voice clip (VOICE layer) and the text label of the refusal.
    static constexpr const char* ASK_VOICE = "askGrownUp";
    static constexpr const char* ASK_TEXT = "ASK_GROWN_UP";

    std::function<void()> action;
    /// Seconds of real time the button is held; 2 for a grown-up, long for a child.
    float holdSeconds = 2.f;
    /// The ring's radius around the object's centre, world units.
    float ringRadius = 0.85f;

    /// The product's "grownUpGate" (on when the product file leaves it out); off without a product.
    static bool enabled();
    /// Whether this button asks to be held (read once, when it is added).
    bool gated() const { return gated_; }
    bool holding() const { return holding_; }
    /// 0..1 of the hold.
    float progress() const;
    /// Wiggles the button, shows and says "ask a grown-up"; the hold, if any, is cancelled.
    void refuse();
    /// Says "ask a grown-up" on the VOICE layer into `saying`, unless it is still saying it.
    static void sayAskGrownUp(std::shared_ptr<KavoUtils::Sound::AudibleSound>& saying);

protected:
    // In awake, so the button answers from the frame it is added in, as one without a gate does.
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void handleMouse(KavoUtils::Events::MouseEventType type);
    void drawRing();
    void cancelHold();

    bool gated_ = false;
    bool holding_ = false;
    float held_ = 0;
    float hintLeft_ = 0;
    float wiggleLeft_ = 0;
    engine::Handle<engine::LineRenderer> ring_;
    engine::Handle<engine::TextRenderer> hint_;
    std::shared_ptr<KavoUtils::Sound::AudibleSound> saying_;
};

}  // namespace KavoUtils::Interface
