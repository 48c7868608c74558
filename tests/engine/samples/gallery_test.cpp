// The gallery drawn headless and read back at known points.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/ScriptDriver.h"
#include "engine/samples/GalleryScene.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "support/Headless.h"

using namespace engine;

namespace {

::testing::AssertionResult near(Color a, Color b, float tol = 0.04f) {
    // Alpha is not compared. The default tolerance of 0.04 is about 10 steps of an 8-bit channel.
    if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ") want (" << b.r
                                         << ", " << b.g << ", " << b.b << ")";
}

const Color kBackground = {0.2f, 0.33f, 0.47f, 1};

// Each test calls start() itself, because the window size differs between tests. Until then
// runtime is null and the other helpers cannot be used.
class GalleryTest : public ::testing::Test {
protected:
    // The folders are set before the Runtime is built and the scene loaded. The ASSERT at the end
    // leaves only this function: the calling test is marked as failed but still runs on.
    void start(int width, int height) {
        Console::setOutput(ConsoleOutput::None);
        Paths::init("test", dataRoot.str());
        Paths::setAssetsPath(std::string(KAVO_SOURCE_DIR) + "/assets");
        Resources::reset();
        RuntimeConfig c;
        c.headless = true;
        c.paced = false;
        c.width = width;
        c.height = height;
        runtime = std::make_unique<Runtime>(c);
        samples::registerGalleryScene();
        SceneManager::loadScene(samples::kGallerySceneName);
        runtime->stepFrames(2);
        ASSERT_EQ(SceneManager::activeSceneName(), samples::kGallerySceneName);
    }
    void TearDown() override { runtime.reset(); }

    Bitmap shot() {
        Bitmap img = RenderSystem::capture();
        // KAVO_TEST_SHOTS=DIR keeps the frames for a look.
        if (const char* dir = std::getenv("KAVO_TEST_SHOTS")) {
            // Tests with parameters have a slash in their name, as in
            // "BarsOutsideTheSixteenByNineView/0". Left in, it would name a subfolder instead of a
            // file.
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            for (char& ch : name)
                if (ch == '/') ch = '_';
            img.savePng(std::string(dir) + "/" + name + ".png");
        }
        return img;
    }
    /// The pixel at a world point.
    Color at(const Bitmap& img, Vec2 world) {
        // Screen y counts up from the bottom and bitmap rows count down from the top. In a picture
        // 720 high, y = 0 is row 719.
        const Vec2 s = Camera::main()->worldToScreen(world);
        return img.pixel(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    }
    /// Window pixel (bottom-left origin) of a UI element's point given normalised in its rectangle.
    Vec2 uiPoint(const char* name, Vec2 normalised = {0.5f, 0.5f}) {
        // The element must exist in the loaded scene and carry a Graphic, as neither is checked
        // before use.
        Graphic* g = Object::find(name)->getComponent<Graphic>();
        const Rect r = g->canvasRect();
        return g->canvas()->canvasToScreen({r.x + r.w * normalised.x, r.y + r.h * normalised.y});
    }
    Color atScreen(const Bitmap& img, Vec2 s) {
        return img.pixel(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    }
    // Moves the pointer first, so that the button goes down at the new place, and runs one frame
    // to let the scene react. The button stays down until release(), which is what makes a drag
    // possible.
    void press(Vec2 screen) {
        Input::injectMousePosition(screen);
        Input::injectMouseButton(0, true);
        runtime->step();
    }
    void release(Vec2 screen) {
        Input::injectMousePosition(screen);
        Input::injectMouseButton(0, false);
        runtime->step();
    }

    kavotest::TempDir dataRoot;
    kavotest::ConsoleCapture console;
    std::unique_ptr<Runtime> runtime;
};

// The points are chosen where the sprites overlap differently, so each shows the topmost layer
// left at that place.
TEST_F(GalleryTest, ThreeSortingLayersDrawInLayerOrder) {
    start(1280, 720);
    const Bitmap img = shot();
    ASSERT_TRUE(img.valid());
    struct Case {
        Vec2 world;
        Color expected;
        const char* what;
    } cases[] = {
        {{-6.75f, 2.75f}, {1, 0, 0, 1}, "front over middle and back"},
        {{-5.75f, 1.75f}, {0, 1, 0, 1}, "middle over back"},
        {{-5.25f, 1.25f}, {0, 0, 1, 1}, "back alone"},
        {{-8.5f, 1.2f}, kBackground, "background"},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(at(img, c.world), c.expected)) << c.what;
    EXPECT_EQ(console.count(LogType::Error, ""), 0);
}

TEST_F(GalleryTest, TintedSpriteTakesItsColour) {
    start(1280, 720);
    const Bitmap img = shot();
    EXPECT_TRUE(near(at(img, {-3, 3}), {1, 0.5f, 0, 1}));
}

TEST_F(GalleryTest, DiacriticsTextDrawsInsideItsBox) {
    start(1280, 720);
    const Bitmap img = shot();
    const Rect box = Object::find("DiacriticsText")->getComponent<TextRenderer>()->bounds();
    int lit = 0, samples = 0;
    // Samples the box every 0.03 world units. The count goes up in the inner loop's step, so lit
    // and unlit points both count. Text should light more than a fiftieth of them and less than
    // half; the wider tolerance keeps faint edge pixels from counting as lit.
    for (float x = box.x; x < box.x + box.w; x += 0.03f)
        for (float y = box.y; y < box.y + box.h; y += 0.03f, ++samples)
            if (!near(at(img, {x, y}), kBackground, 0.1f)) ++lit;
    EXPECT_GT(lit, samples / 50) << "too few text pixels";
    EXPECT_LT(lit, samples / 2) << "the box is filled, not written";
    // Nothing outside the box's row.
    EXPECT_TRUE(near(at(img, {0, box.y + box.h + 0.3f}), kBackground));
}

TEST_F(GalleryTest, ButtonClickChangesItsState) {
    start(1280, 720);
    auto* controller = Object::find("Gallery")->getComponent<samples::GalleryController>();
    // One point serves both for the pointer and for reading the colour, so the three shots compare
    // the same pixel: idle, pressed and after the click.
    const Vec2 p = uiPoint("Button", {0.1f, 0.2f});
    const Color before = atScreen(shot(), p);
    EXPECT_TRUE(near(before, {0.15f, 0.7f, 0.3f, 1}));
    EXPECT_TRUE(UI::pointerOverUI() == false);
    press(p);
    EXPECT_TRUE(UI::pointerOverUI());
    const Color pressed = atScreen(shot(), p);
    EXPECT_LT(pressed.g, before.g - 0.05f) << "the pressed tint darkens the button";
    release(p);
    runtime->step();
    EXPECT_EQ(controller->clicks, 1);
    // The click has turned the button from green to orange, so the scene's own reaction is checked
    // as well as the counter.
    EXPECT_TRUE(near(atScreen(shot(), p), {0.95f, 0.55f, 0.1f, 1}));

    // Not interactable: no click, disabled tint.
    Object::find("Button")->getComponent<Button>()->interactable = false;
    // The counter must stay at the 1 reached above.
    press(p);
    release(p);
    EXPECT_EQ(controller->clicks, 1);
}

TEST_F(GalleryTest, SliderFollowsAPressAndADrag) {
    start(1280, 720);
    auto* controller = Object::find("Gallery")->getComponent<samples::GalleryController>();
    auto* slider = Object::find("Slider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    const Vec2 at60 = uiPoint("Slider", {0.6f, 0.5f});
    // Halfway along the slider lies beyond the fill at the starting value of 0.25 and inside it at
    // 0.9, so this point must change colour during the test.
    const Vec2 at50 = uiPoint("Slider", {0.5f, 0.2f});
    EXPECT_FALSE(near(atScreen(shot(), at50), Color::hex(0x55ccff)));
    press(at60);
    EXPECT_NEAR(slider->value(), 0.6f, 0.01f);
    // Only the position changes: the button is still down from press(), which makes this frame a
    // drag.
    Input::injectMousePosition(uiPoint("Slider", {0.9f, 0.5f}));
    runtime->step();
    EXPECT_NEAR(slider->value(), 0.9f, 0.01f);
    release(uiPoint("Slider", {0.9f, 0.5f}));
    runtime->step();
    // The controller's copy is compared too, which shows that the change reached the scene and not
    // only the slider.
    EXPECT_NEAR(controller->sliderValue, 0.9f, 0.01f);
    EXPECT_TRUE(near(atScreen(shot(), at50), Color::hex(0x55ccff))) << "the fill follows the value";
}

TEST_F(GalleryTest, InputFieldTakesTypedTextUntilReturn) {
    start(1280, 720);
    auto* field = Object::find("InputField")->getComponent<InputField>();
    std::string ended;
    field->onEndEdit.add([&](const std::string& t) { ended = t; });
    const Vec2 p = uiPoint("InputField");
    press(p);
    release(p);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(UI::selected().get(), &field->object());
    // The last letter takes two bytes in UTF-8. The Backspace below has to remove just the "x"
    // typed after it and leave that letter whole.
    Input::injectText("Ană");
    runtime->step();
    Input::injectText("x");
    runtime->step();
    Input::injectKey(Key::Backspace, true);
    runtime->step();
    Input::injectKey(Key::Backspace, false);
    // Backspace is let go and Return pressed within the same frame. Return must end the edit, drop
    // the focus and hand the text to onEndEdit.
    Input::injectKey(Key::Return, true);
    runtime->step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "Ană");
    EXPECT_EQ(field->text(), "Ană");
}

TEST_F(GalleryTest, PressingTheWorldLinkReportsItsId) {
    start(1280, 720);
    auto* controller = Object::find("Gallery")->getComponent<samples::GalleryController>();
    auto* text = Object::find("LinkText")->getComponent<TextRenderer>();
    // Find a point on the link along the text's middle line, as a user would aim at the words.
    const Rect b = text->bounds();
    // offLink lies just inside the left end of the text, on the same middle line, so it hits the
    // text but not the link.
    Vec2 onLink{}, offLink{b.x + 0.05f, b.y + b.h / 2};
    for (float x = b.x; x < b.x + b.w; x += 0.05f)
        if (text->linkAt({x, b.y + b.h / 2}) == "site") {
            // The scan stops at the first point on the link, which is its left edge. Going 0.3
            // further in keeps the press off the boundary, and the assertion below proves that the
            // point is still on the link.
            onLink = {x + 0.3f, b.y + b.h / 2};
            break;
        }
    ASSERT_EQ(text->linkAt(onLink), "site");
    EXPECT_EQ(text->linkAt(offLink), "");
    // The miss comes first, while lastLink is still empty. After a hit it would already hold
    // "site" and the check would prove nothing.
    press(Camera::main()->worldToScreen(offLink));
    release(Camera::main()->worldToScreen(offLink));
    EXPECT_EQ(controller->lastLink, "");
    press(Camera::main()->worldToScreen(onLink));
    release(Camera::main()->worldToScreen(onLink));
    EXPECT_EQ(controller->lastLink, "site");
    EXPECT_TRUE(console.contains("Gallery: link 'site' pressed"));
}

TEST_F(GalleryTest, ScriptClicksReachUIElementsByName) {
    start(1280, 720);
    std::vector<ScriptCommand> commands;
    std::string error;
    // The frames between the clicks give the first one time to finish before the second begins.
    ASSERT_TRUE(ScriptDriver::parseText("gallery", "click Button\nframes 2\nclick Button\nframes 2\n",
                                        commands, error))
        << error;
    ScriptDriver driver(*runtime, "gallery", commands);
    // The driver is never stepped directly: it moves on with the runtime's frames. The limit of 30
    // turns a script that gets stuck into a failed check instead of an endless loop.
    for (int i = 0; i < 30 && !driver.finished(); ++i) runtime->step();
    EXPECT_TRUE(driver.finished());
    EXPECT_FALSE(driver.failed()) << driver.failure();
    EXPECT_EQ(Object::find("Gallery")->getComponent<samples::GalleryController>()->clicks, 2);
}

struct LetterboxCase {
    int width, height;
    Vec2 barPixel, viewPixel;  // top-left origin
};

// Adds a parameter to the gallery fixture, so that start(), shot() and at() serve here too.
class GalleryLetterboxTest : public GalleryTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(GalleryLetterboxTest, BarsOutsideTheSixteenByNineView) {
    const LetterboxCase c = GetParam();
    start(c.width, c.height);
    const Bitmap img = shot();
    ASSERT_EQ(img.width, c.width);
    EXPECT_TRUE(near(img.pixel(int(c.barPixel.x), int(c.barPixel.y)), Color::black()));
    EXPECT_TRUE(near(img.pixel(int(c.viewPixel.x), int(c.viewPixel.y)), kBackground));
    // The ratio is taken from the camera's own viewport, while the pixels above show that the
    // picture agrees with it.
    const Rect vp = Camera::main()->viewportPixels();
    EXPECT_NEAR(vp.w / vp.h, 16.f / 9.f, 0.01f);
    // The layers keep their order and place inside the smaller view.
    EXPECT_TRUE(near(at(img, {-6.75f, 2.75f}), {1, 0, 0, 1}));
}

// At 1024 by 768 the view is 1024 * 9 / 16 = 576 high, which leaves bars of 96 rows: row 40 is in
// the bar and row 102 in the view. At 1260 by 540 it is 960 wide with bars of 150 columns, so
// column 60 is in the bar and column 160 in the view.
INSTANTIATE_TEST_SUITE_P(
    Windows, GalleryLetterboxTest,
    ::testing::Values(LetterboxCase{1024, 768, {512, 40}, {10, 102}},   // 4:3, bars above and below
                      LetterboxCase{1260, 540, {60, 270}, {160, 5}}));  // 21:9, bars left and right

}  // namespace
