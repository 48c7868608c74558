/*
 * Makes a button act only after it has been held long enough, with a ring that fills meanwhile and
 * a refusal for shorter presses. The product setting is read once on waking, and the ring and hint
 * are built only when the gate is on. Mouse events start or refuse a hold, while update counts the
 * time and runs the action. All of them share holding_ and held_, and code that changes these has
 * to redraw the ring afterwards.
 */
#include "kavo/interface/GrownUpGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface {

using KavoUtils::Events::MouseEventType;

namespace {
constexpr float kHintSeconds = 2.5f;
constexpr float kWiggleSeconds = 0.5f;
constexpr float kHalfView = 9.6f;
constexpr int kRingSegments = 48;
}  // namespace

bool GrownUpGate::enabled() {
    const auto* config = ProductConfig::getInstance();
    return config && config->grownUpGate;
}

float GrownUpGate::progress() const {
    // Half a second held out of 2 gives 0.25. A holdSeconds of 0 or less gives 0 instead of a
    // division by zero.
    return holding_ && holdSeconds > 0 ? std::min(1.f, held_ / holdSeconds) : 0.f;
}

void GrownUpGate::awake() {
    gated_ = enabled();
    auto& events = object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>();
    KavoUtils::Events::MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    subscribe(events.MouseEvent, [this](engine::Object*, MouseEventType type) { handleMouse(type); });
    // Without the gate ring_ and hint_ stay empty, so code that uses them has to test the handles
    // first.
    if (!gated_) return;

    engine::Object* ring = engine::Object::create(object().name() + "GateRing", &object());
    auto& line = ring->addComponent<engine::LineRenderer>();
    // drawRing computes its points around (0, 0), so the line has to follow the object's own space
    // to surround the button.
    line.useWorldSpace = false;
    line.width = 0.2f;
    line.color = engine::Color::hex(0x2dc653);
    line.sortingLayerName = Common::SortingLayerNames::Game;
    line.sortingOrder = 40;
    ring_ = line.handle<engine::LineRenderer>();

    // Under the button, pulled in from the edge of the view so the whole line shows.
    const float x = object().transform().position().x;
    // The centre of the text may lie between -6.3 and 6.3. A button at x = 9 gets an offset of 6.3
    // - 9 = -2.7, one at x = 2 gets 0. The margin of 3.3 is just over half the 6.4 wide text box.
    const float inside = std::clamp(x, -kHalfView + 3.3f, kHalfView - 3.3f) - x;
    engine::Object* hint = engine::Object::create(object().name() + "GateHint", &object());
    hint->transform().setLocalPosition({inside, -(ringRadius + 0.55f), 0});
    auto& text = hint->addComponent<engine::TextRenderer>();
    text.text = InterfaceTexts::get(ASK_TEXT);
    text.font = "LiberationSans-Bold";
    text.fontSize = 5.f;
    text.rectSize = {6.4f, 0.8f};
    text.alignment = engine::TextAlignment::Center;
    text.outlineWidth = 0.12f;
    text.outlineColor = engine::Color::hex(0x1d3557);
    text.sortingLayerName = Common::SortingLayerNames::Game;
    text.sortingOrder = 40;
    hint_ = text.handle<engine::TextRenderer>();
    hint->setActive(false);
}

void GrownUpGate::onDestroy() {
    // Stopped here so the voice does not talk on after its button is gone.
    if (saying_) saying_->Stop();
    saying_.reset();
}

void GrownUpGate::handleMouse(MouseEventType type) {
    if (!gated_) {
        if (type == MouseEventType::CLICK && action) action();
        return;
    }
    // CLICK lands in the default branch: a gated press is judged by its hold time alone.
    switch (type) {
        case MouseEventType::DOWN:
            holding_ = true;
            // Each press counts from zero, so several short ones do not add up to a hold.
            held_ = 0;
            drawRing();
            return;
        // After a full hold update has already cleared holding_, so the release that follows is
        // not refused. An EXIT followed by an UP is refused once for the same reason.
        case MouseEventType::UP:
        case MouseEventType::EXIT:
            // Let go (or slid off) before the ring closed: a child's press.
            if (holding_) refuse();
            return;
        default:
            return;
    }
}

void GrownUpGate::update() {
    // Real time is used throughout, so the gate also works while game time is slowed or paused.
    if (wiggleLeft_ > 0) wiggleLeft_ -= engine::Time::unscaledDeltaTime();
    if (hintLeft_ > 0) {
        hintLeft_ -= engine::Time::unscaledDeltaTime();
        if (hintLeft_ <= 0)
            if (auto* h = hint_.get()) h->object().setActive(false);
    }
    if (!holding_) return;
    held_ += engine::Time::unscaledDeltaTime();
    drawRing();
    if (held_ < holdSeconds) return;
    // Cancelled before the action runs; with holding_ still set, the next frame would run the
    // action again.
    cancelHold();
    engine::Console::log("GrownUpGate: " + object().name() + " held by a grown-up");
    if (action) action();
}

void GrownUpGate::cancelHold() {
    holding_ = false;
    held_ = 0;
    drawRing();
}

void GrownUpGate::drawRing() {
    auto* line = ring_.get();
    if (!line) return;
    const float f = progress();
    std::vector<engine::Vec2> points;
    // At zero progress the list stays empty, which wipes the ring.
    if (f > 0) {
        // Clockwise from the top, as a clock's hand fills it.
        const int n = std::max(2, static_cast<int>(std::ceil(f * kRingSegments)) + 1);
        // Half a hold gives 24 segments and n = 25, with the angle going from the top down the
        // right side to the bottom. n is at least 2, so the division by n - 1 is never by zero.
        for (int i = 0; i < n; ++i) {
            const float a = 1.5707964f - 6.2831855f * f * static_cast<float>(i) / static_cast<float>(n - 1);
            points.push_back({ringRadius * std::cos(a), ringRadius * std::sin(a)});
        }
    }
    line->setPositions(std::move(points));
}

void GrownUpGate::refuse() {
    cancelHold();
    engine::Console::log("GrownUpGate: ask a grown-up (" + object().name() + ")");
    // One wiggle at a time, so the button always comes back upright.
    if (wiggleLeft_ <= 0) {
        engine::Tweens::punchRotation(object(), 14, kWiggleSeconds, 8);
        wiggleLeft_ = kWiggleSeconds;
    }
    if (auto* h = hint_.get()) {
        h->object().setActive(true);
        // Restarted by every refusal, unlike the wiggle, so the hint stays for 2.5 seconds after
        // the last one.
        hintLeft_ = kHintSeconds;
    }
    sayAskGrownUp(saying_);
}

void GrownUpGate::sayAskGrownUp(std::shared_ptr<Sound::AudibleSound>& saying) {
    // The caller owns the sound handle, so repeated taps find the one still playing and do not
    // stack voices.
    if (saying && saying->isPlaying()) return;
    try {
        // A missing manager, layer or clip just leaves the refusal silent. An exception ends as a
        // warning, since the wiggle and the hint do not depend on sound.
        auto manager = Sound::SoundManager::getInstance();
        auto layer = manager ? manager->getLayerByName(Sound::SoundManager::VOICE) : nullptr;
        auto clip = layer ? layer->getSoundByName(ASK_VOICE) : nullptr;
        if (clip) saying = manager->Play(clip);
    } catch (const std::exception& e) {
        engine::Console::warning(std::string("GrownUpGate: the voice could not play: ") + e.what());
    }
}

}  // namespace KavoUtils::Interface
