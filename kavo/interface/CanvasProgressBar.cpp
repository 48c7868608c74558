/*
 * Shows download progress in a panel of the current scene and passes the panel's cancel and retry
 * clicks on as events. Show() builds the panel or reuses a living one, and the other calls act
 * only between Show() and Close(). The bar holds the panel by handle, because the panel can vanish
 * with its scene; the next Show() then builds a new one.
 */
#include "kavo/interface/CanvasProgressBar.h"

#include "engine/core/Console.h"
#include "engine/ui/Button.h"
#include "kavo/interface/UpdateProgressPanel.h"
#include "kavo/visual/NativeHelper.h"

namespace KavoUtils::Visual::Native {

void CanvasProgressBar::install() {
    Helpers::NativeHelper::setProgressBarMaker([] { return std::make_shared<CanvasProgressBar>(); });
}

CanvasProgressBar::~CanvasProgressBar() {
    if (auto* p = panel_.get()) p->closeMe();
}

bool CanvasProgressBar::IsShowing() const {
    return showing_ && panel_.valid();
}

UpdateProgressPanel* CanvasProgressBar::Panel() const {
    return showing_ ? panel_.get() : nullptr;
}

void CanvasProgressBar::Show(const std::string& title, int total) {
    title_ = title;
    // Keeps the total above zero, since UpdateProgress() divides by it.
    total_ = total > 0 ? total : 100;
    lastTenth_ = -1;
    showing_ = true;
    if (!panel_.valid()) {
        auto& panel = UpdateProgressPanel::Create();
        panel_ = panel.handle<UpdateProgressPanel>();
        // The click handlers hold the bar weakly, so they neither keep it alive nor reach it after
        // it is gone. They are added only when a panel is built, so showing again does not raise
        // an event twice per click.
        std::weak_ptr<CanvasProgressBar> weak = weak_from_this();
        if (auto* cancel = panel.cancelButton.get()) {
            cancel->onClick.add([weak] {
                if (auto self = weak.lock(); self && self->IsShowing()) self->onCancel_.invoke();
            });
        }
        if (auto* retry = panel.retryButton.get()) {
            retry->onClick.add([weak] {
                if (auto self = weak.lock(); self && self->IsShowing()) self->onRetry_.invoke();
            });
        }
    }
    auto* panel = panel_.get();
    panel->setTitle(title_);
    panel->setProgress(0, total_);
    panel->setDetail("");
    panel->setRetryVisible(false);
    panel->Activate();
    engine::Console::log("PROGRESS: " + title_);
}

void CanvasProgressBar::UpdateProgress(int value) {
    if (!IsShowing()) return;
    panel_->setProgress(value, total_);
    // 37 of 100 gives 3, 39 is still 3 and logs nothing, 40 gives 4 and logs. The wide type keeps
    // value * 10 from overflowing for large byte counts.
    const int tenth = static_cast<int>(static_cast<long long>(value) * 10 / total_);
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    engine::Console::log("PROGRESS: " + title_ + ": " + std::to_string(value) + "/" + std::to_string(total_));
}

void CanvasProgressBar::SetText(const std::string& text, int lineIndex) {
    if (!IsShowing()) return;
    if (lineIndex == 0) {
        title_ = text;
        panel_->setTitle(text);
    } else if (lineIndex == 1) {
        panel_->setDetail(text);
    }
}

void CanvasProgressBar::ShowRetry(bool shown) {
    if (IsShowing()) panel_->setRetryVisible(shown);
}

void CanvasProgressBar::Close() {
    showing_ = false;
    if (auto* p = panel_.get()) p->closeMe();
    panel_.reset();
}

}  // namespace KavoUtils::Visual::Native
