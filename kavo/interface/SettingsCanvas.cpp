/*
 * Fills the settings panel from the stored settings and the engine's state, and writes the choices
 * back when they are applied. The first activation builds the option lists and wires the buttons;
 * each activation then refreshes the controls before showing the panel. ApplySettings is where the
 * stored settings are written, and it closes the panel shortly after. A resolution is not applied
 * with the rest: its own button only raises an event, and the subscriber has to act on it.
 */
#include "kavo/interface/SettingsCanvas.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "kavo/interface/TextOptionsUI.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/settings/SettingsFactory.h"

namespace KavoUtils::Interface::UI {

namespace {
// Both lists share one index: the name picked at position 1 stores the code at position 1.
// Activate also relies on this order when it selects 1 for "en", so a new language has to be added
// to both lists and handled there.
const std::vector<std::string> kLanguageCodes = {"ro", "en"};
const std::vector<std::string> kLanguageNames = {"Română", "English"};
}  // namespace

std::string SettingsCanvas::MapPlayBackModeToString(int mode) {
    switch (mode) {
        case 0:
            return LanguageProvider::currentLanguage().getText("MOBILE_VIDEO_PLAYBACK_MODE_STREAMING_ASSETS");
        case 1:
            return LanguageProvider::currentLanguage().getText("MOBILE_VIDEO_PLAYBACK_MODE_FILE");
        default:
            throw std::out_of_range("mode");
    }
}

void SettingsCanvas::firstActivation() {
    // The wiring below must run once; repeating it on a later activation would subscribe the
    // buttons again, and one click would then apply or close twice.
    if (AwakeRunGuard) return;
    AwakeRunGuard = true;
    if (auto* c = object().getComponent<engine::Canvas>()) canvas = c->handle<engine::Canvas>();
    if (auto* q = QualityTextOption.get()) {
        // The engine names its levels ("Very High"); the panel says them in the run's language.
        std::vector<std::string> shown;
        for (const std::string& name : engine::QualitySettings::names()) {
            std::string key = "QUALITY_";
            // Builds the text key from the engine's name: "Very High" becomes "QUALITY_VERY_HIGH".
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values.
            for (char c : name)
                key += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const std::string said = InterfaceTexts::get(key);
            // A result equal to the key is taken as a missing text, and the engine's own name is
            // shown instead. The order of the levels is kept, since the option index is used as
            // the quality level.
            shown.push_back(said == key ? name : said);
        }
        q->SetOptions(shown);
    }
    if (auto* reset = ResetProgressButton.get()) {
        reset->onClick.add([] {}, this);
        reset->object().setActive(false);
    }
    if (auto* mode = VideoPlaybackModeOption.get())
        mode->SetOptions({MapPlayBackModeToString(0), MapPlayBackModeToString(1)});
    if (auto* apply = ApplyButton.get()) subscribe(apply->onClick, [this] { ApplySettings(); });
    if (auto* close = CloseButton.get()) subscribe(close->onClick, [this] { closeMe(); });
    // The background volume has no visible control.
    if (auto* music = MusicVolumeSlider.get())
        if (engine::Object* parent = music->object().parent()) parent->setActive(false);
    if (auto* resolution = ResolutionOption.get()) {
        std::vector<std::string> options;
        // Skips sizes that are not positive and texts already listed, so 1280x720 appears once
        // even when the screen reports it too.
        auto add = [&](int w, int h) {
            const std::string text = std::to_string(w) + "x" + std::to_string(h);
            if (w > 0 && h > 0 && std::find(options.begin(), options.end(), text) == options.end())
                options.push_back(text);
        };
        for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}}) add(w, h);
        for (const auto& r : engine::Screen::resolutions()) add(r.width, r.height);
        // The current size is added last, so the list holds it even when it is neither a fixed
        // size nor a reported one.
        add(engine::Screen::width(), engine::Screen::height());
        resolution->SetOptions(options);
    }
    if (auto* button = ResolutionButton.get())
        subscribe(button->onClick, [this] {
            if (auto* resolution = ResolutionOption.get())
                ResolutionChangeRequested.invoke(resolution->TextOption());
        });
    if (auto* language = LanguageOption.get()) language->SetOptions(kLanguageNames);
    Settings = KavoUtils::Data::SettingsFactory::Settings();
    InitDone = true;
}

void SettingsCanvas::Activate() {
    firstActivation();
    setCapture(false);
    if (!Settings) {
        engine::Console::error("SettingsCanvas: the settings are not installed");
        return;
    }
    if (auto* q = QualityTextOption.get()) q->SetOptionWithoutEvent(engine::QualitySettings::currentLevel());
    if (auto* mode = VideoPlaybackModeOption.get()) {
        // The selector has two options, so a stored value outside them is pulled to the nearest: 5
        // selects 1, and -1 selects 0.
        const int saved = std::clamp(Settings->MobileVideoPlaybackMode(), 0, 1);
        // A hidden selector still holds the saved mode, so applying does not reset it.
        if (mode->object().activeInHierarchy())
            mode->setCurrentOptionIndex(saved);
        else
            mode->SetOptionWithoutEvent(saved);
    }
    if (auto* music = MusicVolumeSlider.get()) {
        music->onValueChanged.clear();
        // Hidden, but applied with the others: it holds the saved value so applying keeps it.
        music->setValueWithoutNotify(Settings->backgroundVolume());
    }
    if (auto* sfx = SFXVolumeSlider.get()) sfx->setValue(Settings->sfxVolume());
    if (auto* voice = VoiceVolumeSlider.get()) voice->setValue(Settings->voiceVolume());
    if (auto* resolution = ResolutionOption.get()) {
        // Written in the same form as the options, because the match is by text. The list dates
        // from the first activation, so a size the screen took later may be missing; the selector
        // then keeps its choice.
        const std::string current =
            std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height());
        if (std::find(resolution->Options.begin(), resolution->Options.end(), current) !=
            resolution->Options.end())
            resolution->SetOptionWithoutEvent(current);
    }
    if (auto* language = LanguageOption.get()) {
        // The language in use is what the panel shows until the user picks another.
        const std::string code = LanguageProvider::currentLanguageCode();
        language->SetOptionWithoutEvent(code == "en" ? 1 : 0);
    }
    setVisible(true);
}

void SettingsCanvas::ApplySettings() {
    if (!Settings) return;
    // The selector was filled from the engine's level but is compared with the stored one. When
    // those two differ, applying stores the level shown, even if the user did not touch it.
    if (auto* q = QualityTextOption.get())
        if (q->CurrentOptionIndex() != Settings->QualityLevel()) {
            Settings->setQualityLevel(q->CurrentOptionIndex());
            engine::QualitySettings::setLevel(q->CurrentOptionIndex());
        }
    if (auto* mode = VideoPlaybackModeOption.get())
        Settings->setMobileVideoPlaybackMode(mode->CurrentOptionIndex());
    if (auto* sfx = SFXVolumeSlider.get()) Settings->setSfxVolume(sfx->value());
    if (auto* music = MusicVolumeSlider.get()) Settings->setBackgroundVolume(music->value());
    if (auto* voice = VoiceVolumeSlider.get()) Settings->setVoiceVolume(voice->value());
    // The index is turned into a code such as "en", so the stored value does not depend on the
    // displayed name. The texts on screen are not changed here.
    if (auto* language = LanguageOption.get())
        Settings->SetCustom<std::string>(LANGUAGE_SETTING, kLanguageCodes.at(language->CurrentOptionIndex()));
    invoke("close", 0.1f, [this] { closeMe(); });
}

// Writes no settings, so closing without applying leaves the stored values as they were. The panel
// is hidden before the listeners are told, so they find it already gone.
void SettingsCanvas::closeMe() {
    setVisible(false);
    dispatchClosed();
}

}  // namespace KavoUtils::Interface::UI
