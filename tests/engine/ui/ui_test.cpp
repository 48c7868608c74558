/*
 * Builds small canvases in a headless scene and checks layout, drawing, hit testing, text fitting
 * and input on them. Three coordinate systems meet here: canvas units, window pixels counted from
 * the bottom left, and captured bitmaps whose rows count from the top. Points are usually chosen
 * in canvas units and converted through the canvas before they are used for a hit test or a touch.
 * Injected input is followed by a runtime step before its effect is read, so each press, move and
 * release gets a frame of its own. Drawing is checked by comparing single pixels with an expected
 * colour.
 */
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Headless.h"

using namespace engine;

namespace {

::testing::AssertionResult near(Color a, Color b, float tol = 0.04f) {
    // Alpha is left out of the comparison. The default tolerance of 0.04 is about 10 steps of an
    // 8-bit channel.
    if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ")";
}

class UITest : public kavotest::HeadlessSceneTest {
protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        // Kept so that a test can hand the camera to a canvas that draws through it.
        camera = &addCamera();
    }
    Canvas& addCanvas(const char* name, int order = 0) {
        auto& c = Object::create(name)->addComponent<Canvas>();
        c.sortingOrder = order;
        return c;
    }
    Image& addImage(const char* name, Object* parent, Vec2 position, Vec2 size, Color color) {
        Object* o = Object::create(name, parent);
        // Anchors and pivot all sit at the centre, so `position` is the distance from the parent's
        // centre to the image's centre, in canvas units.
        o->addComponent<RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        auto& img = o->addComponent<Image>();
        img.color = color;
        return img;
    }
    /// Window pixel (bottom-left origin) of a canvas point.
    Vec2 screen(const Canvas& c, Vec2 canvasPoint) { return c.canvasToScreen(canvasPoint); }
    // Flips the row, as the bitmap starts at the top: in a 720-pixel window s.y = 0 reads row 719.
    // The point has to lie inside the window, since s.y = 720 would give row -1.
    Color pixel(const Bitmap& img, Vec2 s) { return img.pixel(int(s.x), img.height - 1 - int(s.y)); }

    Camera* camera = nullptr;
};

TEST_F(UITest, RectLayoutFromAnchorsPivotPositionAndSize) {
    Canvas& canvas = addCanvas("Canvas");
    Object* parent = Object::create("Parent", &canvas.object());
    auto& prt = parent->addComponent<RectTransform>();
    prt.set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});  // (100, 100) .. (500, 300)
    Object* child = Object::create("Child", parent);
    auto& rt = child->addComponent<RectTransform>();
    struct Case {
        const char* what;
        // Where the anchors differ, `size` is added to the span between them. The stretched case
        // gets 400 - 20 = 380 by 200 - 40 = 160, centred on (300, 200), so it starts at (110,
        // 120). Where they coincide, `size` is the plain size: the top-centre case starts at x =
        // 300 - 30 = 270 and y = 300 - 10 - 20 = 270.
        Vec2 aMin, aMax, pivot, pos, size;
        Rect expected;
    } cases[] = {
        {"centre anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 175, 100, 50}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 120, 30, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 120, 380, 160}},
        {"right edge strip", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {50, 0}, {450, 100, 50, 200}},
        {"top-centre", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {60, 20}, {270, 270, 60, 20}},
    };
    for (const Case& c : cases) {
        rt.set(c.aMin, c.aMax, c.pivot, c.pos, c.size);
        const Rect r = rt.rectInCanvas();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.what;
        EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.what;
    }
    // The parent's scale (about its pivot, bottom left) scales the child too; local position adds.
    rt.set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The scale acts on distances from the parent's corner at (100, 100), offset included: x is
    // 100 + 160 * 2 = 420, y is 100 + 75 * 2 = 250, and the width doubles from 100 to 200.
    parent->transform().setLocalScale({2, 2, 1});
    child->transform().setLocalPosition({10, 0, 0});
    const Rect r = rt.rectInCanvas();
    EXPECT_NEAR(r.x, 100 + (200 + 10 - 50) * 2, 1e-3);
    EXPECT_NEAR(r.w, 200, 1e-3);
    EXPECT_NEAR(r.y, 100 + (100 - 25) * 2, 1e-3);
}

TEST_F(UITest, CanvasMapsReferencePixelsToTheLetterboxedView) {
    Canvas& canvas = addCanvas("Canvas");
    // 1280 x 720 window: 1920 x 1080 canvas units at 2/3 px each.
    EXPECT_NEAR(canvas.scaleFactor(), 720.f / 1080, 1e-4);
    EXPECT_NEAR(canvas.canvasSize().x, 1920, 0.5f);
    // The middle of the canvas must land on the middle of the window, which would fail if the
    // offset were wrong even with the right scale.
    const Vec2 s = canvas.canvasToScreen({960, 540});
    EXPECT_NEAR(s.x, 640, 1e-3);
    EXPECT_NEAR(s.y, 360, 1e-3);
    // The way back divides by 2/3, so 100 becomes 150 and 50 becomes 75.
    const Vec2 back = canvas.screenToCanvas({100, 50});
    EXPECT_NEAR(back.x, 150, 1e-3);
    EXPECT_NEAR(back.y, 75, 1e-3);
}

TEST_F(UITest, RaycastFindsTopmostFirstAndSkipsNonTargets) {
    Canvas& low = addCanvas("Low", 0);
    Canvas& high = addCanvas("High", 5);
    Image& under = addImage("Under", &low.object(), {0, 0}, {400, 400}, {1, 0, 0, 1});
    Image& over = addImage("Over", &low.object(), {0, 0}, {200, 200}, {0, 1, 0, 1});
    Image& top = addImage("Top", &high.object(), {50, 0}, {200, 200}, {0, 0, 1, 1});
    // 80 units right of the centre is within Over, which reaches 100, and within Top, which is
    // shifted by 50 and reaches from -50 to 150.
    const Vec2 p = screen(low, {960 + 80, 540});  // inside all three
    auto names = [](const std::vector<UIHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.object->name());
        return out;
    };
    // The canvas with the higher order comes first; within one canvas, the image created later
    // lies on top of the earlier one.
    EXPECT_EQ(names(UI::raycastUI(p)), (std::vector<std::string>{"Top", "Over", "Under"}));
    const Bitmap img = RenderSystem::capture();
    EXPECT_TRUE(near(pixel(img, p), {0, 0, 1, 1})) << "drawn in the same order as hit";

    // An image can drop out of hit testing in three ways, each tried here: its raycastTarget flag,
    // an inactive object and a disabled component.
    top.raycastTarget = false;
    over.object().setActive(false);
    EXPECT_EQ(names(UI::raycastUI(p)), (std::vector<std::string>{"Under"}));
    under.setEnabled(false);
    EXPECT_TRUE(UI::raycastUI(p).empty());
    EXPECT_TRUE(UI::raycastUI(screen(low, {10, 10})).empty());
}

TEST_F(UITest, CameraCanvasSortsWithTheWorld) {
    auto sprite = [](const char* name, int order, const char* spriteName) {
        Object* o = Object::create(name);
        auto& sr = o->addComponent<SpriteRenderer>();
        sr.sprite = Resources::loadSprite(spriteName);
        sr.sortingOrder = order;
        return &sr;
    };
    sprite("Below", 0, "engine/gallery/red");
    // Order 5 puts the canvas between the sprites of order 0 and 10, so both sides of the sorting
    // show in a single capture.
    Canvas& canvas = addCanvas("CameraCanvas", 5);
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // The canvas holds a handle to the camera, not the raw pointer kept by the fixture.
    canvas.worldCamera = camera->handle<Camera>();
    addImage("Panel", &canvas.object(), {0, 0}, {600, 600}, {0, 1, 0, 1});
    SpriteRenderer* above = sprite("Above", 10, "engine/gallery/blue");
    // 1.5 units at 720 / 10.8 pixels each are 100 px, the spot sampled below. The panel is 600 * 2
    // / 3 = 400 px wide, so it lies behind the sprite there too.
    above->object().transform().setPosition({1.5f, 0, 0});
    const Bitmap img = RenderSystem::capture();
    EXPECT_TRUE(near(img.pixel(640, 360), {0, 1, 0, 1})) << "the canvas covers the sprite of order 0";
    EXPECT_TRUE(near(img.pixel(640 + 100, 360), {0, 0, 1, 1})) << "the sprite of order 10 covers the canvas";
}

TEST_F(UITest, OverlayStaysInsideTheViewInLetterboxedWindows) {
    // A 4:3 window: bars of 96 px above and below the 16:9 view.
    runtime.reset();
    // The window size is part of the runtime's configuration, so a new runtime is built after the
    // old one has been released. Scene and camera have to be made again, and the fixture's
    // `camera` pointer must not be used from here on.
    RuntimeConfig c = config();
    c.width = 1024;
    c.height = 768;
    runtime = std::make_unique<Runtime>(c);
    SceneManager::registerScene("Empty", [](Scene&) {});
    SceneManager::loadScene("Empty");
    runtime->step();
    Object::create("Camera")->addComponent<Camera>().background = Color::black();
    Canvas& canvas = addCanvas("Canvas");
    Object* full = Object::create("Full", &canvas.object());
    full->addComponent<RectTransform>().set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {200, 200});  // overflows
    full->addComponent<Image>().color = {1, 1, 1, 1};
    // The view is 1024 * 9 / 16 = 576 rows high, which leaves (768 - 576) / 2 = 96 for each bar.
    // Row 384 is the middle of the view and row 40 lies in the upper bar.
    const Bitmap img = RenderSystem::capture();
    EXPECT_TRUE(near(img.pixel(512, 384), Color::white()));
    EXPECT_TRUE(near(img.pixel(512, 40), Color::black())) << "the bar stays black";
    // The same spot as the bitmap's row 40, given from the bottom because hit testing counts
    // upwards.
    EXPECT_TRUE(UI::raycastUI({512, 768 - 40}).empty()) << "no hits in the bars";
    EXPECT_FALSE(UI::raycastUI({512, 384}).empty());
}

TEST_F(UITest, BestFitPicksTheLargestSizeThatFits) {
    Canvas& canvas = addCanvas("Canvas");
    Object* o = Object::create("Label", &canvas.object());
    o->addComponent<RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto& t = o->addComponent<Text>();
    t.bestFit = true;
    t.minSize = 8;
    t.maxSize = 50;
    t.text = "Da";
    EXPECT_EQ(t.resolvedFontSize(), 50) << "a short text takes the largest size that fits the height";
    // Too long for the box at the largest size, so the search has to go well down, though not
    // below minSize.
    t.text = "Un text mult prea lung pentru o cutie atât de mică, în mod sigur";
    RenderSystem::capture();
    const int small = t.resolvedFontSize();
    EXPECT_LT(small, 30);
    EXPECT_GE(small, 8);
    t.bestFit = false;
    // 33 can't be mistaken for a leftover of the earlier results, which were 50 and something
    // under 30.
    t.fontSize = 33;
    RenderSystem::capture();
    EXPECT_EQ(t.resolvedFontSize(), 33);
}

TEST_F(UITest, UITextLinksAreHitAtTheirWords) {
    Canvas& canvas = addCanvas("Canvas");
    Object* o = Object::create("Label", &canvas.object());
    // The box spans 100 to 1300 across and 500 to 580 up, so the scan along y = 540 runs through
    // its middle.
    o->addComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {100, 500}, {1200, 80});
    auto& t = o->addComponent<Text>();
    t.fontSize = 60;
    t.text = "Politica <link=privacy>de confidențialitate</link>";
    RenderSystem::capture();
    std::string found;
    int hits = 0;
    for (float x = 100; x < 1300; x += 10) {
        // This linkAt takes window pixels, so each canvas point is converted first.
        const std::string id = t.linkAt(canvas.canvasToScreen({x, 540}));
        if (!id.empty()) {
            found = id;
            ++hits;
        }
    }
    EXPECT_EQ(found, "privacy");
    // Samples are 10 units apart, so more than 20 hits mean that the link covers roughly 200 units
    // or more and isn't a stray match.
    EXPECT_GT(hits, 20);
    EXPECT_EQ(t.linkAt(canvas.canvasToScreen({110, 540})), "") << "the word before the link";
}

TEST_F(UITest, ATouchClicksAButtonThroughTheEmulatedMouse) {
    Canvas& canvas = addCanvas("Canvas");
    Image& img = addImage("Button", &canvas.object(), {0, 0}, {300, 100}, {1, 1, 1, 1});
    auto& button = img.object().addComponent<Button>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    const Vec2 p = canvas.canvasToScreen({960, 540});
    // The press and the release are stepped separately: the button has to be seen held down in one
    // frame before the release in the next makes the click.
    Input::injectTouch(7, TouchPhase::Began, p);
    runtime->step();
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(UI::pointerOverUI());
    Input::injectTouch(7, TouchPhase::Ended, p);
    runtime->step();
    EXPECT_EQ(clicks, 1);
    // Pressed on the button but released elsewhere: no click.
    Input::injectTouch(8, TouchPhase::Began, p);
    runtime->step();
    // The button covers 200 x 67 px around (640, 360), so (5, 5) is far outside it. The finger
    // leaves before it lifts, and the release must clear the pressed state without counting as a
    // click.
    Input::injectTouch(8, TouchPhase::Moved, {5, 5});
    runtime->step();
    Input::injectTouch(8, TouchPhase::Ended, {5, 5});
    runtime->step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(UITest, ButtonCopiesStartWithoutTheOriginalsListeners) {
    Canvas& canvas = addCanvas("Canvas");
    Image& img = addImage("Button", &canvas.object(), {0, 0}, {300, 100}, {1, 1, 1, 1});
    auto& button = img.object().addComponent<Button>();
    int clicks = 0;
    // The listener holds `clicks` by reference, so a copy that had kept it would raise the
    // original's counter.
    button.onClick.add([&] { ++clicks; });
    Object* copy = Object::instantiate(img.object(), &canvas.object());
    auto* copied = copy->getComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->onClick.hasSubscribers());
    // Clicking with no listeners attached has to work and leave the counter alone.
    copied->click();
    EXPECT_EQ(clicks, 0);
    button.click();
    EXPECT_EQ(clicks, 1);
    // interactable also blocks clicks made from code, not just those of the pointer.
    button.interactable = false;
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, InputFieldLimitsAndPlaceholder) {
    Canvas& canvas = addCanvas("Canvas");
    Image& bg = addImage("Field", &canvas.object(), {0, 0}, {400, 80}, {1, 1, 1, 1});
    auto& field = bg.object().addComponent<InputField>();
    Object* label = Object::create("Label", &bg.object());
    auto& text = label->addComponent<Text>();
    Object* hint = Object::create("Hint", &bg.object());
    auto& placeholder = hint->addComponent<Text>();
    placeholder.text = "Nume";
    // The field refers to its label and its hint through handles. It writes the typed text into
    // the first and switches the second on and off, which is why the test reads both components
    // directly.
    field.textComponent = text.handle<Text>();
    field.placeholder = placeholder.handle<Graphic>();
    // The limit counts code points, not bytes. Each of these Romanian letters takes two bytes in
    // UTF-8, so a limit of three bytes would cut ș in half.
    field.characterLimit = 3;
    std::vector<std::string> changes;
    field.onValueChanged.add([&](const std::string& v) { changes.push_back(v); });
    // A step lets the field bring the hint up to date; it shows while the field is empty and not
    // being edited.
    runtime->step();
    EXPECT_TRUE(placeholder.enabled());
    field.activate();
    runtime->step();
    EXPECT_FALSE(placeholder.enabled()) << "hidden while editing";
    // Four characters arrive at once. The three that fit are kept and the last is dropped; the
    // input isn't refused as a whole.
    Input::injectText("ășța");
    runtime->step();
    EXPECT_EQ(field.text(), "ășț") << "three code points";
    EXPECT_EQ(text.text, "ășț");
    // A press elsewhere ends the edit.
    std::string ended;
    field.onEndEdit.add([&](const std::string& v) { ended = v; });
    // (5, 5) is outside the field. The press alone ends the edit, as the mouse button isn't
    // released here.
    Input::injectMousePosition({5, 5});
    Input::injectMouseButton(0, true);
    runtime->step();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, "ășț");
    // One report for the whole injected string, not one per character, and ending the edit adds no
    // further one.
    EXPECT_EQ(changes, (std::vector<std::string>{"ășț"}));
    Input::injectText("z");
    runtime->step();
    EXPECT_EQ(field.text(), "ășț") << "no typing without focus";

    // Keys without text (a script's "key 4") type their character; with text, only the text.
    field.characterLimit = 0;
    field.setText("");
    field.activate();
    // Each key is pressed and released in steps of its own, so it's typed once. The 4, the space
    // and the lower-case b come from the key codes, as no text is injected with them.
    for (Key k : {Key::Alpha4, Key::Space, Key::B}) {
        Input::injectKey(k, true);
        runtime->step();
        Input::injectKey(k, false);
        runtime->step();
    }
    // Key and text arrive in the same frame here. Had both been typed, the result would end in
    // \"cc\".
    Input::injectKey(Key::C, true);
    Input::injectText("c");
    runtime->step();
    EXPECT_EQ(field.text(), "4 bc");
}

}  // namespace
