/*
 * Builds a modal question about an update and reports a yes or no through one callback. install()
 * registers a maker with the native dialogs, which calls Create() when the grown-up gate is
 * enabled. Create() assembles the canvas, texts and two buttons; the gate on the continue button
 * and the click on the other both end in answer(). answer() accepts the first call only, then
 * destroys the panel and passes the result on.
 */
#include "kavo/interface/UpdateOfferPanel.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kavo/interface/CanvasGrownUpGate.h"
#include "kavo/interface/GrownUpGate.h"
#include "kavo/interface/InterfaceWidgets.h"
#include "kavo/interface/VoiceClipLoader.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/visual/NativeHelper.h"

namespace KavoUtils::Visual::Native {

namespace W = KavoUtils::Interface::Widgets;
using engine::Color;
using KavoUtils::Interface::InterfaceTexts;

void UpdateOfferPanel::install() {
    Helpers::NativeHelper::setGrownUpPanelMaker([](std::function<void(bool)> answered) -> engine::Object* {
        // The setting is read at each request, not at install time; null tells the caller that no
        // panel was made.
        if (!KavoUtils::Interface::GrownUpGate::enabled()) return nullptr;
        return &Create(std::move(answered)).object();
    });
}

UpdateOfferPanel& UpdateOfferPanel::Create(std::function<void(bool)> answered) {
    engine::Object* root = engine::Object::create(OBJECT_NAME);
    auto& canvas = root->addComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = SORTING_ORDER;
    auto& panel = root->addComponent<UpdateOfferPanel>();
    panel.answered_ = std::move(answered);
    // The offer comes before any interface screen has loaded the spoken refusal.
    auto& voices = root->addComponent<KavoUtils::Interface::VoiceClipLoader>();
    // Both fields have to be set before the loader's start() runs, because registerClips() reads
    // them there.
    voices.names = {KavoUtils::Interface::GrownUpGate::ASK_VOICE};
    voices.folder = KavoUtils::Interface::voiceFolder();

    engine::Object* content = W::panelObject(root, "UpdateOfferContent", {0, 0}, {1920, 1080});
    content->getComponent<engine::RectTransform>()->stretch();
    // The dimmed screen stops every press off the panel's buttons.
    W::image(content, "UpdateOfferDim", {0, 0}, {1920, 1080}, Color{0, 0, 0, 0.6f}).rectTransform().stretch();
    const engine::Vec2 size{1400, 780};
    W::image(content, "UpdateOfferFrame", {0, 0}, size, Color::white(), "panel");
    // A second object of the frame's size holds the texts and buttons, so their positions are
    // offsets from the panel's centre.
    engine::Object* p = W::panelObject(content, "UpdateOfferPanel", {0, 0}, size);
    const Color ink = Color::hex(0x1d3557);
    auto& language = KavoUtils::Interface::LanguageProvider::currentLanguage();
    W::text(p, "UpdateOfferTitle", language.getText("UPDATE_QUESTION_TITLE"), {0, 290}, {1250, 100}, 64, ink);
    W::text(p, "UpdateOfferText", language.getText("UPDATE_QUESTION_NEW_VERSION_EXISTS"), {0, 160},
            {1250, 90}, 44, ink);
    W::text(p, "UpdateOfferHold", InterfaceTexts::get("GROWN_UP_HOLD"), {0, 60}, {1250, 80}, 40,
            Color::hex(0x457b9d));
    auto& goOn = W::button(p, "UpdateOfferContinue", InterfaceTexts::get("CONTINUE"), {-300, -120},
                           {460, 130}, Color::hex(0x2dc653));
    // The yes answer is attached to the gate's action and not to onClick, so a plain click on this
    // button does not call answer().
    auto& gate = goOn.object().addComponent<KavoUtils::Interface::CanvasGrownUpGate>();
    // The callbacks hold a handle, not a reference: if the panel is already gone, get() gives null
    // and the press does nothing.
    auto self = panel.handle<UpdateOfferPanel>();
    gate.action = [self] {
        if (auto* p = self.get()) p->answer(true);
    };
    auto& notNow = W::button(p, "UpdateOfferNotNow", InterfaceTexts::get("NOT_NOW"), {300, -120}, {460, 130},
                             Color::hex(0xe63946));
    // No gate here: a single click is enough to decline.
    notNow.onClick.add([self] {
        if (auto* p = self.get()) p->answer(false);
    });
    panel.continueButton = goOn.handle<engine::Button>();
    panel.notNowButton = notNow.handle<engine::Button>();
    return panel;
}

void UpdateOfferPanel::answer(bool goOn) {
    // Set before anything else happens, so a second press, or a callback that calls answer()
    // again, is ignored.
    if (done_) return;
    done_ = true;
    engine::Console::log(std::string("[UPDATE]The offer panel: ") +
                         (goOn ? "a grown-up goes on" : "not now"));
    // The callback is moved into a local because destroy() ends this panel's life and its members
    // with it. It runs last, after removal was requested, so it can open the next dialog; from
    // here on no member is touched. An empty callback is skipped.
    auto answered = std::move(answered_);
    engine::Object::destroy(&object());
    if (answered) answered(goOn);
}

}  // namespace KavoUtils::Visual::Native
