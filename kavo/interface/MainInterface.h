#pragma once
// The main menu: plays the intro the first time the application runs, opens the settings and
// the table of contents, keeps the sound layers in step with the settings, and asks the user to
// confirm a new screen resolution.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/interface/MessageBox.h"
#include "kavo/settings/Resolution.h"
#include "kavo/settings/SettingsType.h"

namespace engine {
class Object;
}
namespace KavoUtils::Data {
class ISettings;
}

namespace KavoUtils::Interface {

namespace UI {
class CuprinsCanvas;
class InterfaceCanvasElement;
class SettingsCanvas;
}  // namespace UI

class MainInterface : public engine::Component {
public:
    /// The question after a resolution change; "%T%" is the seconds left.
    static std::string resolutionQuestion();
    /// Seconds the resolution question waits before it answers no.
    static constexpr int RESOLUTION_TIMEOUT = 15;

    bool hasIntro = false;
    bool introIsOffline = false;
    engine::Handle<engine::Object> cuprinsButton;
    engine::Handle<engine::Object> settingsButton;
    engine::Handle<UI::SettingsCanvas> settingsCanvas;
    engine::Handle<UI::CuprinsCanvas> cuprinsCanvas;
    engine::Handle<UI::MessageBox> messageBox;
    engine::Handle<engine::Object> versionIndicator;
    KavoUtils::Data::ISettings* settings = nullptr;
    engine::Handle<UI::InterfaceCanvasElement> activeCanvas;
    KavoUtils::Data::Resolution oldResolution;

    void settingsChange(KavoUtils::Data::SettingsType type);
    void openIntro();
    void cuprinsClicked(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void settingsButtonClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// `newRes` such as "1024x768"; a malformed text is reported after the panel has closed,
    /// and the screen keeps its resolution.
    void resolutionChangeRequested(const std::string& newRes);
    void resolutionAnswer(UI::MessageBox::MessageBoxButton pressed);
    /// Pointer events come back two frames later, unless a dialog shows by then.
    void uiElementClosed(UI::InterfaceCanvasElement* element);
    /// With no chapter open, starts the first chapter from its first action.
    void doAutoPlay(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void openPanel(UI::InterfaceCanvasElement* panel);
    engine::Routine waitAndOpenIntro();
    engine::Routine captureBackLater();
    /// Puts the screen back to `oldResolution`.
    void revertResolution();
    engine::EventId settingsSubscription_ = 0;
    bool resolutionPending_ = false;  // the new resolution waits for its yes
};

}  // namespace KavoUtils::Interface
