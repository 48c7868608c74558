// The main interface's panels: the message box and its countdown, the resolution question, the
// settings panel, the table of contents, the option selector and the version label.

#include "InterfaceFixture.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/interface/CanvasGrownUpGate.h"
#include "kavo/interface/CuprinsCanvas.h"
#include "kavo/interface/MainInterface.h"
#include "kavo/interface/MessageBox.h"
#include "kavo/interface/SettingsCanvas.h"
#include "kavo/interface/TextLinkHandler.h"
#include "kavo/interface/TextOptionsUI.h"
#include "kavo/interface/VersionDisplayUtility.h"
#include "kavo/net/VideoDownloader.h"
#include "kavo/sound/SoundLayer.h"

using namespace KavoUtils::Interface;
using KavoUtils::Events::MouseEventProccessor;
using KavoUtils::Events::MouseEventType;
using UI::MessageBox;

namespace {

// Checks the panels over the menu by what they do to the screen resolution, the stored settings,
// pointer capture and the log. MainInterface opens a panel and keeps it in activeCanvas; capture
// is off while it shows and returns shortly after it has closed. The message box passes its answer
// on through an event, and that answer decides whether a new resolution is kept. Much of this
// takes several frames, so tests step the runtime between an action and its check. The main and
// box pointers belong to the menu opened in SetUp and have to be fetched again when it is
// reopened.
class DialogsTest : public kavotest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        open("Interface");
        main = component<MainInterface>();
        box = component<MessageBox>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(main && box);
    }
    // While this is false, clicks do not reach the objects of the scene behind a panel.
    bool capture() const { return MouseEventProccessor::Instance().captureEvents(); }
    std::string boxText() const { return box->textField->text; }
    MainInterface* main = nullptr;
    MessageBox* box = nullptr;
};

TEST_F(DialogsTest, CountdownShowsEverySecondAndAnswersNoOneFrameAfterTheLastTick) {
    int early = 0;
    box->MessageBoxButtonPressed.add([&](MessageBox::MessageBoxButton) { ++early; });
    // Both %T% marks are replaced by the seconds left. Activating also clears the subscribers, so
    // the handler that collects the answers has to be added after this call.
    box->Activate(MessageBox::MessageBoxType::YES_NO_TIMEOUT, "Mai sunt %T% secunde (%T%)", 15);
    std::vector<MessageBox::MessageBoxButton> answers;
    box->MessageBoxButtonPressed.add([&](MessageBox::MessageBoxButton b) { answers.push_back(b); });
    EXPECT_EQ(boxText(), "Mai sunt 15 secunde (15)");
    EXPECT_FALSE(capture());
    EXPECT_TRUE(box->yesButton->object().activeInHierarchy());
    EXPECT_FALSE(box->okButton->object().activeInHierarchy());
    std::vector<std::string> shown{boxText()};
    // Runs for at most 960 frames, 16 s at 60 frames a second, so a timer that never ends fails
    // the test instead of hanging it. The spaces around the 0 matter: the text for 10 seconds also
    // has a 0 followed by a space.
    for (int frame = 0; frame < 60 * 16 && boxText().find(" 0 ") == std::string::npos; ++frame) {
        runtime->step();
        // Stores the text only when it changes, so 15 down to 0 gives 16 entries however many
        // frames each second takes.
        if (shown.back() != boxText()) shown.push_back(boxText());
    }
    ASSERT_EQ(shown.size(), 16u) << "15 down to 0";
    EXPECT_EQ(shown[1], "Mai sunt 14 secunde (14)");
    EXPECT_TRUE(answers.empty()) << "the answer comes one frame after the last tick";
    runtime->step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], MessageBox::MessageBoxButton::NO);
    EXPECT_EQ(early, 0) << "subscribers from before the activation are dropped";
    EXPECT_TRUE(capture());
    EXPECT_FALSE(box->isVisible());
    runtime->stepSeconds(2);
    EXPECT_EQ(answers.size(), 1u) << "the timer stopped";
    // The box can be left only through an answer. Closing it from outside just logs a warning.
    box->closeMe();
    EXPECT_EQ(console.count(engine::LogType::Warning, "Messagebox cannot be force closed!"), 1);
}

TEST_F(DialogsTest, ResolutionQuestionKeepsOnlyAConfirmedResolution) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        int expectedWidth;
    };
    engine::Screen::setResolution(1280, 720, false);
    // Each case answers in its own way. The timeout waits 15.2 s, a little more than the 15 s
    // countdown, because the answer comes a frame after the last tick.
    for (const Case& c : {Case{"yes", [&] { box->yesButton->click(); }, 1024},
                          Case{"no", [&] { box->noButton->click(); }, 1280},
                          Case{"timeout", [&] { runtime->stepSeconds(15.2f); }, 1280}}) {
        SCOPED_TRACE(c.name);
        // Both the screen and the stored value are set back on each pass, since the yes case
        // leaves 1024 behind in both.
        engine::Screen::setResolution(1280, 720, false);
        settings->setResolution({1280, 720});
        main->resolutionChangeRequested("1024x768");
        // The new resolution is applied at once, before the answer, so that the user can judge it.
        EXPECT_EQ(engine::Screen::width(), 1024);
        EXPECT_TRUE(box->isVisible());
        EXPECT_NE(boxText().find("Dorești să păstrezi această rezoluție?"), std::string::npos);
        EXPECT_NE(boxText().find("În 15 secunde"), std::string::npos);
        c.answer();
        runtime->stepFrames(2);
        EXPECT_EQ(engine::Screen::width(), c.expectedWidth);
        EXPECT_EQ(settings->resolution().width, c.expectedWidth) << "only yes stores the new one";
        EXPECT_FALSE(main->activeCanvas.valid());
    }
    // Text without the x between the numbers is refused before anything happens: the screen keeps
    // its size and no question appears.
    main->resolutionChangeRequested("1024by768");
    EXPECT_EQ(console.count(engine::LogType::Error, "Input string was in wrong format"), 1);
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(DialogsTest, NothingBehindTheResolutionQuestionTakesInputAndLeavingRevertsIt) {
    engine::Screen::setResolution(1280, 720, false);
    settings->setResolution({1280, 720});
    // As the settings panel asks: the panel closes, then the question opens.
    hold("settingsButton");
    ASSERT_TRUE(component<UI::SettingsCanvas>()->isVisible());
    main->resolutionChangeRequested("1024x768");
    runtime->stepFrames(5);
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(capture()) << "the pointer stays off while the question shows";
    click("cap1");
    EXPECT_EQ(settle(), "Interface") << "the chapter behind the question did not open";
    EXPECT_TRUE(box->isVisible());
    // The trial resolution stays in place for as long as the question is open.
    EXPECT_EQ(engine::Screen::width(), 1024);

    // Leaving the scene unanswered: the previous resolution comes back, nothing is stored.
    open("Start");
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(settings->resolution().width, 1280);
}

TEST_F(DialogsTest, ContentsOverSettingsHidesThemAndCaptureReturnsTwoFramesAfterClosing) {
    auto* settingsPanel = component<UI::SettingsCanvas>();
    auto* cuprins = component<UI::CuprinsCanvas>();
    hold("settingsButton");
    ASSERT_TRUE(settingsPanel->isVisible()) << "the gear held opens the settings";
    EXPECT_FALSE(capture());
    // The handler is called directly because capture is off, and a pointer click would not get
    // through the open panel to the scene.
    main->cuprinsClicked(nullptr, MouseEventType::CLICK);
    EXPECT_FALSE(settingsPanel->isVisible());
    EXPECT_TRUE(cuprins->isVisible());
    EXPECT_EQ(main->activeCanvas.get(), cuprins);

    bool closed = false;
    // The event comes later than the hiding: the panel is already invisible when its button has
    // been clicked, but counts as closed only once this fires.
    cuprins->ElementClosed.add([&](UI::InterfaceCanvasElement*) { closed = true; });
    cuprins->closeButton->click();
    EXPECT_FALSE(cuprins->isVisible());
    int frames = 0;
    while (!closed && frames++ < 30) runtime->step();
    ASSERT_TRUE(closed);
    // At 60 frames a second 0.1 s is about six frames; five leaves room for rounding. The loop
    // above gives up after 30.
    EXPECT_GE(frames, 5) << "0.1 s after hiding";
    EXPECT_FALSE(capture()) << "not in the frame that closed it";
    runtime->step();
    EXPECT_TRUE(capture()) << "two frame ends later";
    EXPECT_FALSE(main->activeCanvas.valid());
}

TEST_F(DialogsTest, ApplyStoresTheControlsAndKeepsWhatHasNoVisibleControl) {
    auto* panel = component<UI::SettingsCanvas>();
    // These two values have no visible control in the panel. Unusual values make it plain if Apply
    // overwrites them with a default.
    settings->setBackgroundVolume(0.33f);
    settings->setMobileVideoPlaybackMode(1);
    main->settingsButtonClick(nullptr, MouseEventType::CLICK);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->MusicVolumeSlider->object().activeInHierarchy()) << "no visible background volume";
    EXPECT_FALSE(panel->ResetProgressButton->object().activeInHierarchy());
    EXPECT_FLOAT_EQ(panel->SFXVolumeSlider->value(), settings->sfxVolume());
    std::vector<KavoUtils::Data::SettingsType> changed;
    settings->SettingsChanged().add([&](KavoUtils::Data::SettingsType t) { changed.push_back(t); });
    panel->SFXVolumeSlider->setValue(0.4f);
    panel->VoiceVolumeSlider->setValue(0.6f);
    panel->ApplyButton->click();
    runtime->stepSeconds(0.2f);
    EXPECT_FALSE(panel->isVisible()) << "closed 0.1 s after applying";
    EXPECT_FLOAT_EQ(settings->sfxVolume(), 0.4f);
    EXPECT_FLOAT_EQ(settings->voiceVolume(), 0.6f);
    EXPECT_FLOAT_EQ(settings->backgroundVolume(), 0.33f) << "the hidden slider held the saved value";
    EXPECT_EQ(settings->MobileVideoPlaybackMode(), 1);
    using T = KavoUtils::Data::SettingsType;
    // The background volume and the playback mode did not change, yet both are announced. A
    // subscriber must not take the event as proof of a new value.
    for (T t : {T::SFX_VOLUME, T::BACKGROUND_VOLUME, T::VOICE_VOLUME, T::MOBILE_VIDEO_PLAYBACK_MODE})
        EXPECT_NE(std::find(changed.begin(), changed.end(), t), changed.end()) << "each is written again";
    // The sound layer has taken over the new volume as well, not just the stored settings.
    EXPECT_FLOAT_EQ(KavoUtils::Sound::SoundManager::getInstance()->getLayerByName("VOICE")->Volume(), 0.6f);
    // The mode 1 used above is valid, whereas 2 lies outside the known modes and is an error.
    EXPECT_THROW(UI::SettingsCanvas::MapPlayBackModeToString(2), std::out_of_range);
}

TEST_F(DialogsTest, ResolutionControlAsksTheQuestion) {
    auto* panel = component<UI::SettingsCanvas>();
    main->settingsButtonClick(nullptr, MouseEventType::CLICK);
    // Sets the choice without raising the change event, so what follows is caused by the button
    // alone.
    panel->ResolutionOption->SetOptionWithoutEvent("1024x768");
    panel->ResolutionButton->click();
    // No frame runs between the click and these checks: the panel hides, the resolution changes
    // and the box becomes the active canvas within the one call.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(engine::Screen::width(), 1024);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(main->activeCanvas.get(), box);
}

TEST(TextOptionsUITest, ArrowsStopAtTheEndsAndBadPositionsAreErrors) {
    // Built without a scene and without arrow buttons, so choosing options has to work when no
    // buttons are attached.
    UI::TextOptionsUI options;
    int events = 0;
    options.OnOptionChanged.add([&](int, std::string) { ++events; });
    options.SetOptions({"a", "b", "c"});
    options.setCurrentOptionIndex(2);
    EXPECT_EQ(options.TextOption(), "c");
    options.ButtonClick(1);
    EXPECT_EQ(options.CurrentOptionIndex(), 2) << "clamped";
    options.ButtonClick(-1);
    EXPECT_EQ(options.TextOption(), "b");
    EXPECT_EQ(events, 3);
    options.SetOptionWithoutEvent("a");
    EXPECT_EQ(events, 3);
    try {
        // With three options the last valid index is 2, so 3 is the first to be refused. Setting
        // an index directly throws, whereas the arrows stop at the end.
        options.setCurrentOptionIndex(3);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid option index, must be between 0 and 3");
    }
    try {
        options.SetOptionWithoutEvent("z");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Option not found in options list: z");
    }
    // The overload that takes an index checks its range just as the setter does.
    EXPECT_THROW(options.SetOptionWithoutEvent(-1), std::invalid_argument);
}

TEST_F(DialogsTest, SelectorArrowsAreUsableOnlyWhereTheyMove) {
    auto* panel = component<UI::SettingsCanvas>();
    main->settingsButtonClick(nullptr, MouseEventType::CLICK);
    auto* language = panel->LanguageOption.get();
    // The choice is made without an event, but the arrows still have to be updated: at index 0
    // there is nothing further to the left.
    language->SetOptionWithoutEvent(0);
    EXPECT_FALSE(language->LeftButton->interactable);
    EXPECT_TRUE(language->RightButton->interactable);
    runtime->step();
    language->RightButton->click();
    EXPECT_EQ(language->TextOption(), "English");
    EXPECT_TRUE(language->LeftButton->interactable);
    // One step from index 0 already reaches the right end, so the list holds exactly two
    // languages.
    EXPECT_FALSE(language->RightButton->interactable);
}

TEST_F(DialogsTest, VersionLabelSitsInTheProductsCorner) {
    struct Case {
        int alignment;
        bool right, top;
    };
    auto* config = ProductConfig::getInstance();
    // The alignments tried are 0 for top left, 2 for bottom left, 3 for bottom right and 9 for top
    // right.
    for (const Case& c :
         {Case{0, false, true}, Case{2, false, false}, Case{3, true, false}, Case{9, true, true}}) {
        SCOPED_TRACE(c.alignment);
        // Set before the label is made, because its position is chosen while it is being built.
        config->versionDisplayAlignment = static_cast<VersionDisplayAlignment>(c.alignment);
        engine::Object* canvasObject = UI::VersionDisplayUtility::ShowAppVersion();
        auto* text = canvasObject->findChild("VersionText")->getComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "v" + engine::Application::version());
        EXPECT_EQ(canvasObject->getComponent<engine::Canvas>()->sortingOrder, 9999);
        const engine::Rect r = text->rectTransform().rectInCanvas();
        const engine::Vec2 size = canvasObject->getComponent<engine::Canvas>()->canvasSize();
        EXPECT_NEAR(c.right ? r.x + r.w : r.x, c.right ? size.x : 0, 0.5f);
        // The canvas counts y upwards, so the top edge of the text is r.y + r.h and has to meet
        // the canvas height, while at the bottom r.y has to be 0.
        EXPECT_NEAR(c.top ? r.y + r.h : r.y, c.top ? size.y : 0, 0.5f);
        engine::Object::destroy(canvasObject);
    }
}

}  // namespace

namespace {

TEST_F(DialogsTest, ClosingAPanelBeforeTheVideoCheckRanTellsTheUser) {
    settings->setOfflineVideoStorage(true);
    // The video state is static and shared, and the message depends on it together with offline
    // storage. Checking it first shows that the test starts from the right state.
    ASSERT_EQ(Android::VideoDownloader::VideoState, Android::VideoDownloader::State::CEHCK_NOT_RUN);
    auto* cuprins = component<UI::CuprinsCanvas>();
    main->cuprinsClicked(nullptr, MouseEventType::CLICK);
    cuprins->closeMe();
    // The message appears only after the panel has finished closing, which takes 0.1 s, so 0.3 s
    // is ample.
    runtime->stepSeconds(0.3f);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(main->activeCanvas.get(), box);
    EXPECT_EQ(boxText(), "Vă rugăm să reporniți aplicația pentru a descărca animațiile.");
    EXPECT_TRUE(box->okButton->object().activeInHierarchy());
    EXPECT_FALSE(box->yesButton->object().activeInHierarchy());
    box->okButton->click();
    runtime->stepFrames(2);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(capture());
}

}  // namespace

namespace {

TEST_F(DialogsTest, SupportLinkOpensTheSupportPageForAGrownUpOnly) {
    for (const bool gate : {false, true}) {
        SCOPED_TRACE(gate ? "gate on" : "gate off");
        // The gate is read as the link is built: the menu is built again with the product's setting.
        ProductConfig::getInstance()->grownUpGate = gate;
        open("Interface");
        // Opening the menu again replaced the scene, so the pointer from SetUp no longer refers to
        // the current one.
        main = component<MainInterface>();
        main->cuprinsClicked(nullptr, MouseEventType::CLICK);
        // The link can be hit only after its text has been laid out, which needs frames with the
        // panel open.
        runtime->stepFrames(2);
        engine::Object* support = find("SupportText");
        ASSERT_NE(support, nullptr);
        auto* handler = support->getComponent<UI::TextLinkHandler>();
        auto* text = support->getComponent<engine::Text>();
        ASSERT_TRUE(handler && text);
        const std::string page = ProductConfig::getInstance()->publisherAddress("SUPPORT_PAGE");
        EXPECT_EQ(handler->URL, page);
        const std::string opening = "APPLICATION: opening " + page;
        // Find a pixel on the link and one on the plain words before it.
        auto* canvas = text->canvas();
        const engine::Rect r = text->canvasRect();
        // Negative coordinates mean not found, which the two checks after the loop rely on.
        engine::Vec2 onLink{-1, -1}, offLink{-1, -1};
        // Walks along the middle line of the text in steps of 4. The first hit on the link is
        // kept, while offLink is overwritten until then and ends as the last plain point before
        // the link.
        for (float x = r.x; x < r.x + r.w; x += 4) {
            const engine::Vec2 screen = canvas->canvasToScreen({x, r.y + r.h / 2});
            const bool isLink = !text->linkAt(screen).empty();
            if (isLink && onLink.x < 0) onLink = screen;
            if (!isLink && onLink.x < 0 && text->containsScreenPoint(screen)) offLink = screen;
        }
        ASSERT_GE(onLink.x, 0) << "the link was laid out";
        ASSERT_GE(offLink.x, 0);
        EXPECT_FALSE(handler->clickAt(offLink));
        EXPECT_EQ(handler->clickAt(onLink), !gate) << "a click opens the page only without the gate";
        // The counts in this test add up within a pass. Without the gate the page has been opened
        // once so far, and the tap below makes it twice; with the gate, the call and the tap give
        // two refusals.
        EXPECT_EQ(console.count(engine::LogType::Log, opening), gate ? 0 : 1);

        // A child's tap on the link, then a grown-up's hold.
        engine::Input::injectMousePosition(onLink);
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
        EXPECT_EQ(console.count(engine::LogType::Log, opening), gate ? 0 : 2);
        EXPECT_EQ(console.count(engine::LogType::Log, "GrownUpGate: ask a grown-up (SupportText)"),
                  gate ? 2 : 0);
        runtime->stepSeconds(0.6f);  // the refused link has stopped shaking
        engine::Input::injectMouseButton(0, true);
        runtime->stepSeconds(1.f);
        if (gate) {
            auto* gateOnLink = support->getComponent<CanvasGrownUpGate>();
            // Half the ring is lit after 1 s, so a full hold takes about 2 s. The further 1.2 s
            // brings the total to 2.2 s and completes it.
            ASSERT_TRUE(gateOnLink && gateOnLink->holding());
            EXPECT_NEAR(gateOnLink->litDots(), CanvasGrownUpGate::RING_DOTS / 2, 2) << "half the ring lit";
            EXPECT_TRUE(find("SupportTextGateDot0")->activeInHierarchy());
        }
        runtime->stepSeconds(1.2f);
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
        // With the gate, the completed hold opens the page for the first time. Without it, the
        // release counts as a third ordinary click.
        EXPECT_EQ(console.count(engine::LogType::Log, opening), gate ? 1 : 3);
        EXPECT_EQ(console.count(engine::LogType::Log, "GrownUpGate: ask a grown-up (SupportText)"),
                  gate ? 2 : 0)
            << "the release after a full hold is no refusal";
        handler->LinkID = "OTHER";
        EXPECT_FALSE(handler->clickAt(onLink)) << "only links whose id starts with LinkID";
        // The log is emptied because the next pass counts the same messages from zero.
        console.clear();
    }
}

}  // namespace
