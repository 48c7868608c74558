#pragma once
// The desktop's progress window for the update download: the application's own panel over the
// current scene (UpdateProgressPanel), behind the progress-window interface.

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "kavo/visual/INativeProgressBar.h"

namespace KavoUtils::Visual::Native {

class UpdateProgressPanel;

class CanvasProgressBar : public INativeProgressBar, public std::enable_shared_from_this<CanvasProgressBar> {
public:
    CanvasProgressBar() = default;
    /// Makes this panel the progress window of the native dialogs (NativeHelper).
    static void install();
    /// Removes a panel still showing.
    ~CanvasProgressBar() override;

    /// Raised on the main thread when the panel's cancel button is pressed.
    engine::Event<>& OnCancel() override { return onCancel_; }
    /// Shown, and its panel not gone with its scene.
    bool IsShowing() const override;
    /// Builds the panel in the active scene (make the bar with std::make_shared, so its button
    /// can reach it). Showing it again starts it over with the new title and total.
    void Show(const std::string& title, int total) override;
    /// `value` of the total; logged at every tenth, so a run's log shows the download's pace.
    void UpdateProgress(int value) override;
    /// Line 0 replaces the title, line 1 is the detail line (remaining time).
    void SetText(const std::string& text, int lineIndex) override;
    /// Removes the panel; the scene's pointer events come back.
    void Close() override;
    /// Raised on the main thread when the panel's retry button is pressed.
    engine::Event<>& OnRetry() override { return onRetry_; }
    void ShowRetry(bool shown) override;

    /// The panel while it shows, else null (tests, scripts).
    UpdateProgressPanel* Panel() const;

private:
    engine::Event<> onCancel_;
    engine::Event<> onRetry_;
    engine::Handle<UpdateProgressPanel> panel_;
    std::string title_;
    int total_ = 100;
    int lastTenth_ = -1;
    bool showing_ = false;
};

}  // namespace KavoUtils::Visual::Native
