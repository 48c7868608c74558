#pragma once
// The update download's progress panel, drawn by the application itself over the current
// scene: a title, a filling bar with its percentage, a detail line and a cancel button. While it
// is open it takes every pointer press, so nothing behind it reacts.

#include <string>

#include "engine/core/Handle.h"
#include "kavo/interface/InterfaceCanvasElement.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace KavoUtils::Visual::Native {

class UpdateProgressPanel : public KavoUtils::Interface::UI::InterfaceCanvasElement {
public:
    /// Name of the panel's object (its own canvas, above every other one).
    static constexpr const char* OBJECT_NAME = "UPDATE_PROGRESS_BAR";
    static constexpr int SORTING_ORDER = 5000;

    engine::Handle<engine::Text> titleText, percentText, detailText;
    engine::Handle<engine::Slider> bar;
    engine::Handle<engine::Button> cancelButton;
    /// Shown only while the download is offered again (a server that sends nothing).
    engine::Handle<engine::Button> retryButton;

    /// Builds the panel, hidden, in the active scene; it goes with that scene.
    static UpdateProgressPanel& Create();

    /// Shows it and switches the scene's pointer events off.
    void Activate() override;
    /// Switches the pointer events back on, raises ElementClosed and removes the panel.
    void closeMe() override;

    void setTitle(const std::string& title);
    /// `value` of `total` done; the bar fills and the percentage follows.
    void setProgress(int value, int total);
    void setDetail(const std::string& text);
    /// Shows the retry button beside the cancel button, or hides it and centres cancel again.
    void setRetryVisible(bool visible);
    /// The bar's fill, 0..1, as it will be drawn.
    float fill() const;

private:
    bool closed_ = false;
    bool capturedBefore_ = false;  // the scene's pointer events were on when the panel opened
};

}  // namespace KavoUtils::Visual::Native
