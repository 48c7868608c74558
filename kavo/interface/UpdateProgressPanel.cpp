/*
 * Draws a modal download display and keeps its bar, percentage and texts in step with what the
 * caller reports. Create() builds everything hidden and stores handles to the parts that change
 * later; Activate() shows it and closeMe() tears it down. Those two share capturedBefore_, which
 * remembers whether pointer events have to be switched on again. Create() attaches no click
 * handlers, so the caller wires the cancel and retry buttons through their handles. The setters
 * skip a part whose handle no longer resolves.
 */
#include "kavo/interface/UpdateProgressPanel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/interface/InterfaceWidgets.h"
#include "kavo/product/InterfaceTexts.h"

namespace KavoUtils::Visual::Native {

namespace W = KavoUtils::Interface::Widgets;
using engine::Color;

namespace {
const Color kInk = Color::hex(0x1d3557);
const Color kTrack = Color::hex(0xdee2e6);
// Used for both the bar's fill and the retry button.
const Color kFill = Color::hex(0x2dc653);
}  // namespace

UpdateProgressPanel& UpdateProgressPanel::Create() {
    engine::Object* root = engine::Object::create(OBJECT_NAME);
    auto& canvas = root->addComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = SORTING_ORDER;
    auto& panel = root->addComponent<UpdateProgressPanel>();

    engine::Object* content = W::panelObject(root, "UpdateProgressContent", {0, 0}, {1920, 1080});
    content->getComponent<engine::RectTransform>()->stretch();
    // The dimmed screen is a pointer target of its own: a press anywhere off the cancel button
    // stops here instead of reaching the scene's buttons.
    W::image(content, "UpdateProgressDim", {0, 0}, {1920, 1080}, Color{0, 0, 0, 0.6f})
        .rectTransform()
        .stretch();
    // Sized for a parent holding a small tablet: large text, a thick bar, a finger-sized button.
    const engine::Vec2 size{1400, 660};
    W::image(content, "UpdateProgressFrame", {0, 0}, size, Color::white(), "panel");
    engine::Object* p = W::panelObject(content, "UpdateProgressPanel", {0, 0}, size);
    panel.titleText =
        W::text(p, "UpdateProgressTitle", "", {0, 220}, {1250, 110}, 64, kInk).handle<engine::Text>();

    auto& track = W::image(p, "UpdateProgressTrack", {0, 60}, {1200, 110}, kTrack);
    // Track and fill are no pointer targets; presses over the bar land on what lies behind them in
    // the panel.
    track.raycastTarget = false;
    auto& slider = track.object().addComponent<engine::Slider>();
    // A display, not a control: the pointer cannot move it, and it is not drawn washed out as a
    // disabled control would be.
    slider.interactable = false;
    slider.disabledColor = Color::white();
    slider.minValue = 0;
    // setProgress() goes through the normalized value, 0 to 1, so it does not depend on this
    // range.
    slider.maxValue = 100;
    auto& fill = W::image(&track.object(), "UpdateProgressFill", {0, 0}, {0, 0}, kFill);
    fill.raycastTarget = false;
    fill.rectTransform().set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    // Links the coloured image to the slider, which shows its value through this rect.
    slider.fillRect = fill.rectTransform().handle<engine::RectTransform>();
    panel.bar = slider.handle<engine::Slider>();
    // A child of the track like the fill, and added after it, so the number sits over the bar.
    panel.percentText = W::text(&track.object(), "UpdateProgressPercent", "0%", {0, 0}, {1200, 110}, 64, kInk)
                            .handle<engine::Text>();

    panel.detailText =
        W::text(p, "UpdateProgressDetail", "", {0, -70}, {1250, 80}, 44, kInk).handle<engine::Text>();
    panel.cancelButton =
        W::button(p, "UpdateProgressCancel", KavoUtils::Interface::InterfaceTexts::get("CANCEL"), {0, -215},
                  {460, 130}, Color::hex(0xe63946))
            .handle<engine::Button>();
    panel.retryButton =
        W::button(p, "UpdateProgressRetry", KavoUtils::Interface::InterfaceTexts::get("RETRY"), {280, -215},
                  {460, 130}, kFill)
            .handle<engine::Button>();
    // Has to start hidden: the cancel button is centred at first and the two would overlap.
    panel.retryButton->object().setActive(false);
    panel.content = content->handle();
    // Only the content child is switched off; the root with its canvas and this component stays
    // active.
    content->setActive(false);
    return panel;
}

void UpdateProgressPanel::Activate() {
    // Without a mouse-event processor in the scene there is nothing to switch off, and none is
    // made for the panel's sake.
    using KavoUtils::Events::MouseEventProccessor;
    // The visibility test protects the saved state. A second Activate() on an open panel would
    // read the "off" set by the first one, and closeMe() would then leave the scene's pointer
    // events off.
    if (MouseEventProccessor::exists() && !isVisible()) {
        capturedBefore_ = MouseEventProccessor::Instance().captureEvents();
        MouseEventProccessor::Instance().setCaptureEvents(false);
    }
    setVisible(true);
}

void UpdateProgressPanel::closeMe() {
    // Repeated calls do nothing, so closing notifies once and destroys once.
    if (closed_) return;
    closed_ = true;
    using KavoUtils::Events::MouseEventProccessor;
    // Switched on only if they were on before opening; the processor may have gone in the
    // meantime, so its existence is checked again.
    if (capturedBefore_ && MouseEventProccessor::exists())
        MouseEventProccessor::Instance().setCaptureEvents(true);
    setVisible(false);
    // Listeners are told before the object is destroyed, while the panel can still be reached.
    dispatchClosed();
    engine::Object::destroy(&object());
}

void UpdateProgressPanel::setTitle(const std::string& title) {
    if (auto* t = titleText.get()) t->text = title;
}

void UpdateProgressPanel::setProgress(int value, int total) {
    // The value is clamped to 0..total, and a total of zero or less counts as no progress. The
    // wide type keeps done * 100 from overflowing: 30,000,000 * 100 is beyond a 32-bit int.
    // Division rounds down, so 999 of 1000 shows 99% and 100% appears only when done equals total.
    const long long done = total > 0 ? std::clamp(value, 0, total) : 0;
    const long long percent = total > 0 ? done * 100 / total : 0;
    // The bar gets the unrounded fraction, so it can stand slightly ahead of the number: 0.999
    // beside 99%.
    if (auto* s = bar.get())
        s->setNormalizedValue(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.f);
    if (auto* p = percentText.get()) p->text = std::to_string(percent) + "%";
}

void UpdateProgressPanel::setDetail(const std::string& text) {
    if (auto* t = detailText.get()) t->text = text;
}

// Both buttons are 460 wide. With retry centred at 280 it spans 50 to 510, so cancel moves to -280
// and spans -510 to -50, leaving a gap of 100. At 0 cancel would span -230 to 230 and cover part
// of retry.
void UpdateProgressPanel::setRetryVisible(bool visible) {
    if (auto* retry = retryButton.get()) retry->object().setActive(visible);
    if (auto* cancel = cancelButton.get())
        if (auto* rect = cancel->object().getComponent<engine::RectTransform>())
            rect->anchoredPosition = {visible ? -280.f : 0.f, -215.f};
}

// Gives 0 when the bar no longer exists.
float UpdateProgressPanel::fill() const {
    const auto* s = bar.get();
    return s ? s->normalizedValue() : 0.f;
}

}  // namespace KavoUtils::Visual::Native
