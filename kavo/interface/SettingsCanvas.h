#pragma once
// The settings panel: picture quality, video playback mode, sound volumes, and (beside the
// volumes) the screen resolution and the language of the next start.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kavo/interface/InterfaceCanvasElement.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine
namespace KavoUtils::Data {
class ISettings;
}

namespace KavoUtils::Interface::UI {

class TextOptionsUI;

class SettingsCanvas : public InterfaceCanvasElement {
public:
    /// The custom setting that holds the language of the next start ("ro" or "en").
    static constexpr const char* LANGUAGE_SETTING = "LANGUAGE";

    engine::Handle<TextOptionsUI> QualityTextOption;
    engine::Handle<TextOptionsUI> VideoPlaybackModeOption;
    engine::Handle<engine::Button> CloseButton, ApplyButton, ResetProgressButton;
    engine::Handle<engine::Slider> MusicVolumeSlider, SFXVolumeSlider, VoiceVolumeSlider;
    /// The resolution control: its options and the button that asks for the chosen one.
    engine::Handle<TextOptionsUI> ResolutionOption;
    engine::Handle<engine::Button> ResolutionButton;
    /// The language used from the next start.
    engine::Handle<TextOptionsUI> LanguageOption;
    /// Raised with the chosen resolution text ("1024x768") when the resolution button is pressed.
    engine::Event<std::string> ResolutionChangeRequested;
    std::string Version = "0.0.0";
    KavoUtils::Data::ISettings* Settings = nullptr;
    bool InitDone = false;
    bool AwakeRunGuard = false;

    void Activate() override;
    /// Hides the panel and raises ElementClosed at once.
    void closeMe() override;
    /// Stores the quality, the playback mode, the three volumes and the language; closes 0.1 s later.
    void ApplySettings();
    /// The text of a MobileVideoPlaybackMode value. Raises std::out_of_range naming "mode" for
    /// any other value.
    static std::string MapPlayBackModeToString(int mode);

private:
    void firstActivation();
};

}  // namespace KavoUtils::Interface::UI
