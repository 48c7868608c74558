/*
 * Runs real scene changes through Navigator in a headless runtime and checks what the loading
 * screen does to the picture, to mouse capture and to the completion event. Each registered scene
 * clears its view to a known colour, so two pixels of a screenshot tell whether the loading
 * screen, the old scene or the new scene is in view. A second fixture writes JSON into a folder of
 * its own and follows it into the loading text, including missing and malformed input. Both
 * fixtures change process-wide state such as paths, layers and counters, so set-up and tear-down
 * order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
#include "kavo/shell/SceneInitMonitor.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Events::MouseEventProccessor;
using KavoUtils::Interface::LoadingScreen;
using KavoUtils::Interface::LoadingScreenTextConfig;
using KavoUtils::Interface::Events::NavigationEventSystem;
using KavoUtils::Interface::Events::NavigationParamsPtr;
using KavoUtils::Interface::Navigation::Navigator;
using KavoUtils::Interface::Navigation::SceneInitMonitor;

namespace {

// Compared exactly with rendered pixels, so it must equal the colour the loading screen draws at
// both sampled points. The three colours differ, and a pixel caught in the middle of a fade
// matches neither end.
constexpr unsigned kCover = 0x2f4b8f;  // the loading screen's background
constexpr unsigned kScene = 0x00ff00;  // the new scenes' camera
constexpr unsigned kOldScene = 0xff0000;

/// Switches capture off when its scene starts, and counts the completion events it receives.
struct SceneProbe : Component {
    // Static because the probe is created inside a scene builder and the tests hold no pointer to
    // it. It survives from test to test, so SetUp sets it back to zero.
    static inline int completions = 0;
    void start() override {
        // With capture off from the scene's start, a later true value can't be a leftover:
        // something must have switched it on again during the load.
        MouseEventProccessor::Instance().setCaptureEvents(false);
        NavigationEventSystem::getInstance()->NavigationCompleteEvent.add(
            [](const NavigationParamsPtr&) { ++completions; });
    }
};

// Gives the scene a camera of one colour and a probe. With 2 the monitor keeps its default
// FixedDelay and becomes ready only when a test calls InitDone().
void buildScene(Scene& s, Color background, int monitor /* 0 none, 1 ready after 2 s, 2 never ready */) {
    s.createObject("Main Camera")->addComponent<Camera>().background = background;
    s.createObject("probe")->addComponent<SceneProbe>();
    if (monitor == 0) return;
    Object* o = s.createObject("monitor");
    // Kept inactive while it is configured, so that FixedDelay is already in place when the
    // monitor becomes active.
    o->setActive(false);
    auto& m = o->addComponent<SceneInitMonitor>();
    if (monitor == 1) m.FixedDelay = 2;
    o->setActive(true);
}

class LoadingScreenTest : public kavotest::HeadlessTest {
protected:
    // The test starts with "Start" active and the loading screen template set. The template is
    // installed last, so loading "Start" itself involves no loading screen.
    void SetUp() override {
        HeadlessTest::SetUp();
        // The loading screen sorts its parts on a named layer, so the names are set before a frame
        // is drawn.
        SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        SceneProbe::completions = 0;
        SceneManager::registerScene("Start", [](Scene& s) { buildScene(s, Color::hex(kOldScene), 0); });
        SceneManager::registerScene("Plain", [](Scene& s) { buildScene(s, Color::hex(kScene), 0); });
        SceneManager::registerScene("Interface", [](Scene& s) { buildScene(s, Color::hex(kScene), 0); });
        SceneManager::registerScene("Slow", [](Scene& s) { buildScene(s, Color::hex(kScene), 1); });
        SceneManager::registerScene("Stuck", [](Scene& s) { buildScene(s, Color::hex(kScene), 2); });
        SceneManager::loadScene("Start");
        runtime->step();
        Navigator::getInstance().setLoadingScreenTemplate<LoadingScreen>(LoadingScreen::createTemplate());
    }
    void TearDown() override {
        // Pending save file writes are finished before the base fixture tears down, since the
        // settings test below goes through SaveDataManager.
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        HeadlessTest::TearDown();
    }
    /// The colour at the top of the view and near a corner, from a real frame.
    std::pair<unsigned, unsigned> shot() {
        // Each call overwrites the same file and reads it back at once, so nothing should rely on
        // an earlier picture.
        const std::string path = dataRoot.str() + "/shot.png";
        EXPECT_TRUE(runtime->screenshot(path));
        const auto image = kavotest::readPng(path);
        return {image.rgb(640, 40), image.rgb(60, 300)};
    }
    // Both points must match exactly. During a fade covered() and uncovered() are both false, so
    // one is not the negation of the other.
    bool covered() {
        const auto [top, side] = shot();
        return top == kCover && side == kCover;
    }
    bool uncovered() {
        const auto [top, side] = shot();
        return top == kScene && side == kScene;
    }
    /// Steps until `seconds` of frame time have passed since `from`.
    void stepTo(double from, double seconds) {
        // Steps only what is left, so frame rounding in earlier steps doesn't add up. With from =
        // 1, seconds = 0.6 and the clock at 1.26, it steps 0.34 s.
        runtime->stepSeconds(static_cast<float>(from + seconds - Time::unscaledTime()));
    }
};

// Follows one load along a timeline measured from t0. The monitor's two seconds start with the new
// scene, not at t0: as the scene is active by 0.6 s, the delay is over by about 2.6 s, which
// leaves the rest of the time up to 3.3 s for uncovering.
TEST_F(LoadingScreenTest, ASceneChangeCoversWaitsForTheMonitorAndUncovers) {
    const double t0 = Time::unscaledTime();
    ASSERT_TRUE(Navigator::getInstance().LoadLevel("Slow"));
    stepTo(t0, 0.25);
    const unsigned halfway = shot().first;
    EXPECT_NE(halfway, kOldScene) << "fading in";
    EXPECT_NE(halfway, kCover) << "not yet covered: the old scene shows through";
    stepTo(t0, 0.6);
    EXPECT_EQ(SceneManager::activeSceneName(), "Slow");
    EXPECT_TRUE(covered()) << "0.6 s in, the loading screen covers the view";
    // The new scene's probe has run by now and switched capture off, so the check after uncovering
    // shows a real change.
    EXPECT_FALSE(MouseEventProccessor::Instance().captureEvents());
    stepTo(t0, 2.4);
    EXPECT_TRUE(covered()) << "the new scene is not ready before its two seconds";
    EXPECT_TRUE(Navigator::getInstance().isLoading());
    EXPECT_EQ(SceneProbe::completions, 0);
    stepTo(t0, 3.3);
    EXPECT_TRUE(uncovered());
    EXPECT_FALSE(Navigator::getInstance().isLoading());
    EXPECT_EQ(Object::find("LoadingScreen(Clone)"), nullptr) << "the screen destroyed itself";
    EXPECT_TRUE(MouseEventProccessor::Instance().captureEvents()) << "capture is switched back on";
    // The extra second gives a repeated event time to arrive. The probe of "Start" had subscribed
    // too, so a count of one also shows that its handler was not called.
    runtime->stepSeconds(1);
    EXPECT_EQ(SceneProbe::completions, 1) << "the completion event arrives once";
    EXPECT_TRUE(console.contains("Waiting for scene to initialize (monitor)"));
}

TEST_F(LoadingScreenTest, WithoutAMonitorTheViewUncoversAfterTheLoad) {
    const double t0 = Time::unscaledTime();
    Navigator::getInstance().LoadLevel("Plain");
    // Long enough for the whole sequence of covering, loading and uncovering when no monitor holds
    // it up.
    stepTo(t0, 1.2);
    EXPECT_TRUE(uncovered());
    EXPECT_EQ(SceneProbe::completions, 1);
}

TEST_F(LoadingScreenTest, AMonitorThatIsNeverReadyKeepsTheViewCovered) {
    Navigator::getInstance().LoadLevel("Stuck");
    // Far longer than a load without a monitor takes, so a screen that is still covering can only
    // be waiting for the monitor.
    runtime->stepSeconds(6);
    EXPECT_TRUE(covered());
    EXPECT_TRUE(Navigator::getInstance().isLoading());
    EXPECT_EQ(SceneProbe::completions, 0);
    // Marks the scene ready by hand. The screen then uncovers within 0.7 s, which shows that the
    // wait was holding it and not a stalled fade.
    SceneInitMonitor::Instance()->InitDone();
    runtime->stepSeconds(0.7f);
    EXPECT_TRUE(uncovered());
    EXPECT_EQ(SceneProbe::completions, 1);
}

TEST_F(LoadingScreenTest, CaptureIsLeftAloneInInterfaceAndWithOfflineVideoStorage) {
    auto* holder = Object::create("PRODUCT_CONFIG");
    auto& config = holder->addComponent<KavoUtils::Interface::ProductConfig>();
    std::string error;
    // A failed load stops the test here with the loader's own message, before any case runs
    // without a product configuration.
    ASSERT_TRUE(config.loadFromFile(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json", error))
        << error;
    auto* settings = KavoUtils::Interface::Data::SaveDataManager::getInstance();
    KavoUtils::Data::SettingsFactory::SetSettingsReference(settings);
    // Each scene's probe switches capture off, and captureAfter says whether it is on again once
    // the load ends. That happens just for "Plain" with offline storage off; either the
    // "Interface" scene or offline storage is enough to leave it off.
    struct Case {
        std::string scene;
        bool offline, captureAfter;
    };
    for (const Case& c : {Case{"Plain", false, true}, Case{"Interface", false, false},
                          Case{"Plain", true, false}, Case{"Interface", true, false}}) {
        SCOPED_TRACE(c.scene + (c.offline ? " offline" : ""));
        // Set before the load begins, so the whole scene change runs under this case's setting.
        settings->setOfflineVideoStorage(c.offline);
        ASSERT_TRUE(Navigator::getInstance().LoadLevel(c.scene));
        // The cases share one runtime, and a load requested during another is refused, so each
        // must finish first. The limit of 300 frames stops a stuck load from hanging the test, and
        // the next check then fails.
        for (int i = 0; i < 300 && Navigator::getInstance().isLoading(); ++i) runtime->step();
        EXPECT_FALSE(Navigator::getInstance().isLoading());
        EXPECT_EQ(MouseEventProccessor::Instance().captureEvents(), c.captureAfter);
    }
}

TEST_F(LoadingScreenTest, AForcedScreenCoversAtOnceAndShowsTheText) {
    auto* screen = Navigator::getInstance().ShowLoadingScreenTillNextScene(true, true);
    ASSERT_NE(screen, nullptr);
    // A single frame is enough here, whereas a normal load is still fading after 0.25 s.
    runtime->step();
    EXPECT_EQ(shot().first, kCover);
    // Navigator returns a more general type. The cast holds because SetUp installed a
    // LoadingScreen as the template.
    auto* text = static_cast<LoadingScreen*>(screen)->textMesh();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->object().name(), "LoadingText");
    EXPECT_EQ(text->color, Color::white()) << "forced visible, the text is opaque white";
    // No step lies between hiding and the next picture, so the old scene must be back without a
    // fade.
    screen->forceVisible(false);
    EXPECT_EQ(shot().first, kOldScene);
}

class LoadingTextTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        folder = dataRoot.path() / "assets";
        std::filesystem::create_directories(folder);
        // Both paths lead to a folder that starts empty, so a test finds only the resources it
        // writes itself.
        Paths::setAssetsPath(folder.string());
        Paths::setContentsPath(folder.string());
        runtime->step();
    }
    void TearDown() override {
        // The path is process-wide, so it is set back to the source tree for whichever test runs
        // next.
        Paths::setAssetsPath(KAVO_SOURCE_DIR "/assets");
        HeadlessTest::TearDown();
    }
    void resource(const std::string& json) {
        // The unnamed stream is destroyed at the end of this statement, which closes the file. The
        // JSON is therefore complete on disk before Resources is reset.
        std::ofstream(folder / "loadingScreenTextConfig.json") << json;
        Resources::reset();
    }
    std::filesystem::path folder;
};

TEST_F(LoadingTextTest, TheProductsResourceIsReadIntoTheText) {
    // This test wants the product's real configuration and artwork, so it undoes the empty folder
    // from SetUp and resets Resources afterwards.
    Paths::setAssetsPath(KAVO_SOURCE_DIR "/assets");
    Resources::reset();
    Object* tpl = LoadingScreen::createTemplate();
    Object* copy = Object::instantiate(*tpl);
    copy->setActive(true);
    auto* screen = copy->getComponent<LoadingScreen>();
    screen->ShowLoadingText();
    TextRenderer* text = screen->textMesh();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->object().parent(), copy);
    EXPECT_EQ(text->text, "Vă rugăm să așteptați!\nSe verifică fișierele...");
    EXPECT_EQ(text->fontSize, 11);
    EXPECT_EQ(text->alignment, TextAlignment::Center);
    EXPECT_EQ(text->sortingLayerName, "Loading9") << "the background's layer";
    EXPECT_EQ(text->sortingOrder, 5);
    EXPECT_EQ(text->color, (Color{1, 1, 1, 0})) << "it fades in with the rest";
    EXPECT_EQ(text->rectSize, (Vec2{16, 2.5f}));
    EXPECT_FLOAT_EQ(text->object().transform().position().y, -3.5f);
    // Center is also the fallback for a bad name. Without a warning, the alignment checked above
    // was read from a valid name.
    EXPECT_EQ(console.count(LogType::Warning, "TextAlignment"), 0);
    // The copy works on its own parts, not the template's.
    auto* bg = copy->findChild("Background")->getComponent<SpriteRenderer>();
    screen->forceVisible(true);
    EXPECT_EQ(bg->color, Color::white());
    EXPECT_EQ(tpl->findChild("Background")->getComponent<SpriteRenderer>()->color.a, 1.f)
        << "untouched template";
    EXPECT_FALSE(bg->sprite->isPlaceholder()) << "the artwork loads";
}

TEST_F(LoadingTextTest, ResourceCases) {
    struct Case {
        const char* why;
        std::string json;  // "" = no resource
        std::string text;
        int fontSize;
        TextAlignment alignment;
        // An empty `logged` means that the console is not checked for this case, and logType then
        // has no effect.
        LogType logType;
        std::string logged;
    };
    // A missing font size and a wrong one end differently: without the key the size is 0, while
    // "big" gives the default of 11. Alignment names are case-sensitive, so "center" is refused
    // and becomes Center only through the fallback.
    const Case cases[] = {
        {"a missing resource gives the defaults, logged as JSON", "",
         "Vă rugăm să așteptați!\nSe verifică fișierele...", 11, TextAlignment::Center, LogType::Log,
         "\"TextAlignment\":\"Center\""},
        {"a bad alignment name falls back to Center",
         R"({"Text":"x","FontSize":20,"TextAlignment":"center"})", "x", 20, TextAlignment::Center,
         LogType::Warning, "Invalid TextAlignment value, defaulting to Center"},
        {"a missing font size is 0", R"({"Text":"y","TextAlignment":"TopLeft"})", "y", 0,
         TextAlignment::TopLeft, LogType::Log, ""},
        {"a key of the wrong type gets its default",
         R"({"Text":"z","FontSize":"big","TextAlignment":"Right"})", "z", 11, TextAlignment::Right,
         LogType::Error, "\"FontSize\" has the wrong type"},
        {"malformed JSON gives the defaults", R"({"Text": )",
         "Vă rugăm să așteptați!\nSe verifică fișierele...", 11, TextAlignment::Center, LogType::Error,
         "loadingScreenTextConfig: not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Removes the previous case's file, which the case without a resource depends on. Removing
        // a file that doesn't exist is not an error.
        std::filesystem::remove(folder / "loadingScreenTextConfig.json");
        if (!c.json.empty()) resource(c.json);
        Resources::reset();
        // Cleared after the reset, so the count of one below covers only what reading this case's
        // configuration logs.
        console.clear();
        const LoadingScreenTextConfig config = LoadingScreenTextConfig::GetConfig();
        EXPECT_EQ(config.Text, c.text);
        EXPECT_EQ(config.FontSize, c.fontSize);
        EXPECT_EQ(config.GetAlignment(), c.alignment);
        if (!c.logged.empty()) {
            EXPECT_EQ(console.count(c.logType, c.logged), 1);
        }
        // Checks the stored name as well as the enum: the field reads "Center" even in the case
        // that supplied "center".
        if (c.alignment == TextAlignment::Center) {
            EXPECT_EQ(config.TextAlignment, "Center");
        }
    }
}

// The text takes its sorting layer from a sprite renderer. A bare object has none, so no text is
// made and one error is logged; CleanupTweens() can still be called on such a screen.
TEST_F(LoadingTextTest, NoRendererToCopyTheLayerFrom) {
    Object* o = Object::create("bare");
    auto& screen = o->addComponent<LoadingScreen>();
    screen.ShowLoadingText();
    EXPECT_EQ(screen.textMesh(), nullptr);
    EXPECT_EQ(console.count(LogType::Error, "No sprite renderer to copy sorting layer from"), 1);
    screen.CleanupTweens();
    EXPECT_TRUE(console.contains("Cleaning up tweens"));
}

}  // namespace
