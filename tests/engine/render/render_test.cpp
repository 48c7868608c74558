/*
 * Renders small scenes without a window and checks single pixels of the captured picture against
 * colours worked out by hand. Most tests add a camera and a few sprites, call capture, and turn
 * world positions into pixels through the main camera. Others check the geometry or the image
 * loading directly, without looking at pixels. Settings such as the display size and the assets
 * path are static, so tests that change them set them before the objects that depend on them are
 * used.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "support/Headless.h"

using namespace engine;

namespace {

class RenderTest : public kavotest::HeadlessSceneTest {
protected:
    void SetUp() override { HeadlessSceneTest::SetUp(); }
    // Hides the base class's version and fixes the background to the same grey as kBg, so a pixel
    // of that colour means that nothing was drawn there.
    Camera& addCamera(Vec3 at = {0, 0, -10}) {
        return HeadlessSceneTest::addCamera(at, Color::hex(0x202020));
    }
    // The first name is the object's and the last one the sprite's resource name. The reference
    // belongs to the new object and is good only while that object lives.
    SpriteRenderer& addSprite(const std::string& name, Vec3 at, const std::string& sprite) {
        Object* o = Object::create(name);
        o->transform().setPosition(at);
        auto& sr = o->addComponent<SpriteRenderer>();
        sr.sprite = Resources::loadSprite(sprite);
        return sr;
    }
};

::testing::AssertionResult near(Color a, Color b, float tol = 0.03f) {
    // Alpha is not compared. The default tolerance of 0.03 lets a channel be off by about 7 of 255
    // levels, which absorbs rounding in blending.
    if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ") want (" << b.r
                                         << ", " << b.g << ", " << b.b << ")";
}

Color pixelAt(const Bitmap& img, Vec2 world) {
    // Screen y counts up from the bottom while bitmap rows count down from the top, hence the flip
    // below. At 720 high, world (0, 1) has a screen y of about 426.7, cut to 426, which is row
    // 293. Needs a main camera, and a point inside its view.
    const Vec2 p = Camera::main()->worldToScreen(world);
    return img.pixel(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
}

// Each channel is 32 / 255, about 0.125, the figure used in the blends worked out by hand below.
const Color kBg = Color::hex(0x202020);

TEST_F(RenderTest, SpriteDrawnAtItsPlaceAndSize) {
    addCamera();
    addSprite("Red", {0, 0, 0}, "engine/gallery/red");
    const Bitmap img = RenderSystem::capture();
    ASSERT_TRUE(img.valid());
    // 2 units at 720 / 10.8 px per unit: 133 px wide, centred at (640, 360).
    EXPECT_TRUE(near(img.pixel(640, 360), {1, 0, 0, 1}));
    // Half the width is about 66.7 px, so 60 px from the centre is just inside the edge and 72 px
    // just outside.
    EXPECT_TRUE(near(img.pixel(640 - 60, 360 + 60), {1, 0, 0, 1}));
    EXPECT_TRUE(near(img.pixel(640 - 72, 360), Color::hex(0x202020)));
}

TEST_F(RenderTest, OrderInLayerThenDepthDecideWhatIsOnTop) {
    addCamera();
    // Same layer: the higher order wins even though it was created first.
    addSprite("High", {0, 0, 0}, "engine/gallery/red").sortingOrder = 1;
    addSprite("Low", {0.5f, 0, 0}, "engine/gallery/green").sortingOrder = 0;
    // Same layer and order: the lower z is nearer the camera.
    addSprite("Near", {-4, 0, -1}, "engine/gallery/blue");
    // Created after Near, so creation order alone cannot explain Near coming out on top.
    addSprite("Far", {-3.5f, 0, 1}, "engine/gallery/green");
    const Bitmap img = RenderSystem::capture();
    // Each probe lies midway between two centres, where both sprites cover the point, so its
    // colour tells which one is on top.
    EXPECT_TRUE(near(pixelAt(img, {0.25f, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(near(pixelAt(img, {-3.75f, 0}), {0, 0, 1, 1}));
}

TEST_F(RenderTest, SpriteEffectsSwitchOnAndOff) {
    addCamera();
    auto& sr = addSprite("Red", {0, 0, 0}, "engine/gallery/red");
    // The setters are plain function pointers, so their lambdas cannot capture anything; they get
    // the effects to change as an argument.
    struct Case {
        const char* name;
        void (*set)(SpriteEffects&);
        Color centre;
    } cases[] = {
        {"none", [](SpriteEffects&) {}, {1, 0, 0, 1}},
        {"negative", [](SpriteEffects& e) { e.negative = true; }, {0, 1, 1, 1}},
        {"negative at half amount",
         [](SpriteEffects& e) {
             e.negative = true;
             // amount mixes the plain colour with the effect's: red (1, 0, 0) and its negative (0,
             // 1, 1) meet at 0.5 in each channel.
             e.amount = 0.5f;
         },
         {0.5f, 0.5f, 0.5f, 1}},
        {"tint",
         [](SpriteEffects& e) {
             // Full tint replaces the sprite's colour: the red is gone entirely.
             e.tint = true;
             e.tintColor = {0, 0, 1, 1};
         },
         {0, 0, 1, 1}},
        {"tint at half amount",
         [](SpriteEffects& e) {
             e.tint = true;
             e.tintColor = {0, 0, 1, 1};
             e.amount = 0.5f;
         },
         {0.5f, 0, 0.5f, 1}},
        {"grayscale", [](SpriteEffects& e) { e.grayscale = true; }, {0.299f, 0.299f, 0.299f, 1}},
        {"rgb tint",
         [](SpriteEffects& e) {
             // Unlike tint, this adds to the colour: red (1, 0, 0) plus green (0, 1, 0) gives
             // yellow.
             e.rgbTintEnabled = true;
             e.rgbTint = {0, 1, 0, 1};
         },
         {1, 1, 0, 1}},
        {"amount zero",
         [](SpriteEffects& e) {
             e.negative = true;
             // Zero switches the effect off in practice even though its flag is still set.
             e.amount = 0;
         },
         {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Starts from defaults each time, or the flags of earlier cases would pile up.
        sr.effects = SpriteEffects{};
        c.set(sr.effects);
        EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {0, 0}), c.centre)) << c.name;
    }

    // The outline draws just outside the sprite's edge (1 unit from the centre), only while on.
    sr.effects = SpriteEffects{};
    sr.effects.outline = true;
    sr.effects.outlineColor = {1, 1, 0, 1};
    sr.effects.outlineWidth = 8;
    Bitmap img = RenderSystem::capture();
    // The first probe is 0.04 units past the edge, about 2.7 screen pixels, and so within the
    // border. The second, at 0.9, shows that the border leaves the inside alone.
    EXPECT_TRUE(near(pixelAt(img, {1.04f, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(near(pixelAt(img, {0.9f, 0}), {1, 0, 0, 1}));
    // A changing amount (a tween) blends the same border.
    sr.effects.amount = 0.5f;
    // Half yellow over the background: red and green are 0.5 + 0.125 / 2 = 0.5625, blue is 0.125 /
    // 2 = 0.0625.
    EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {1.04f, 0}), {0.5625f, 0.5625f, 0.0625f, 1}));
    // amount is still 0.5 here, so the flag by itself must remove the border.
    sr.effects.outline = false;
    EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {1.04f, 0}), kBg));
}

TEST_F(RenderTest, ColourAlphaFlipAndSizeApply) {
    addCamera();
    auto& cells = addSprite("Cells", {0, 0, 0}, "engine/gallery/cells");  // magenta left, cyan right
    cells.size = {4, 2};
    Bitmap img = RenderSystem::capture();
    // At 4 units wide the sprite ends at -2 and 2, so these probes would hit bare background if
    // the size were ignored.
    EXPECT_TRUE(near(pixelAt(img, {-1.9f, 0}), {1, 0, 1, 1})) << "stretched to 4 units";
    EXPECT_TRUE(near(pixelAt(img, {1.9f, 0}), {0, 1, 1, 1}));
    cells.flipX = true;
    cells.color = {1, 1, 1, 0.5f};
    img = RenderSystem::capture();
    // The flip brings cyan (0, 1, 1) to the left, and half alpha averages it with the 0.125
    // background: about (0.06, 0.56, 0.56).
    const Color half = {(0 + 0.125f) / 2 + 0.0f, (1 + 0.125f) / 2, (1 + 0.125f) / 2, 1};
    EXPECT_TRUE(near(pixelAt(img, {-1.9f, 0}), half)) << "flipped and half transparent";
    cells.clearSprite();
    // With its sprite cleared the component is still there but draws nothing.
    EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {-1.9f, 0}), kBg));
}

TEST_F(RenderTest, AOnePixelSpriteScaledUpCoversTheView) {
    // As a fade screen makes its black quad: one opaque pixel, scaled far past the view.
    addCamera();
    addSprite("Red", {0, 0, 0}, "engine/gallery/red");
    Object* o = Object::create("Fade");
    auto& sr = o->addComponent<SpriteRenderer>();
    sr.sprite = Sprite::create(Texture::create(Bitmap(1, 1, Color::black()), "black"), {0, 0, 1, 1});
    sr.sortingOrder = 100;
    // One pixel is 0.01 units, so the quad measures 35.52 by 20 units against a view of 19.2 by
    // 10.8.
    o->transform().setLocalScale({3552, 2000, 1});
    sr.color = {0, 0, 0, 0.5f};
    Bitmap img = RenderSystem::capture();
    EXPECT_TRUE(near(img.pixel(640, 360), {0.5f, 0, 0, 1})) << "half over the red sprite";
    EXPECT_TRUE(near(img.pixel(2, 2), {0.0625f, 0.0625f, 0.0625f, 1}))
        << "half over the background, to the corner";
    sr.color = Color::black();
    img = RenderSystem::capture();
    // Fully opaque now, it must hide the red sprite in the middle as well as the background in the
    // last corner pixel.
    EXPECT_TRUE(near(img.pixel(640, 360), Color::black()));
    EXPECT_TRUE(near(img.pixel(1279, 719), Color::black()));
}

TEST_F(RenderTest, TexturePixelsReplacedByCodeShowOnTheNextDraw) {
    addCamera();
    auto texture = Texture::create(Bitmap(4, 4, {1, 0, 0, 1}), "frame");
    Object* o = Object::create("Video");
    auto& sr = o->addComponent<SpriteRenderer>();
    sr.sprite = Sprite::create(texture);
    sr.size = {4, 4};
    // This capture matters: it draws the old pixels once, so that a stale copy of them would show
    // up in the checks below.
    EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {0, 0}), {1, 0, 0, 1}));
    // The sprite is not touched. It shares the texture object, so changing that object's pixels
    // has to be enough.
    texture->setPixels(Bitmap(4, 4, {0, 0, 1, 1}));
    EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {0, 0}), {0, 0, 1, 1}));
    texture->setPixels(Bitmap(8, 2, {0, 1, 0, 1}));  // a new size
    // The sprite was made while the texture was 4 by 4 and is not made again, yet it must show the
    // 8 by 2 pixels.
    EXPECT_TRUE(near(pixelAt(RenderSystem::capture(), {0, 0}), {0, 1, 0, 1}));
}

TEST_F(RenderTest, AtlasSpritesByNameWithTheirPivot) {
    addCamera();
    auto atlas = Resources::loadAtlas("engine/gallery/cells");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 2u);
    ASSERT_TRUE(atlas->getSprite("cyan"));
    // An unknown atlas name gives null, whereas loadSprite answers an unknown name with a
    // placeholder.
    EXPECT_EQ(atlas->getSprite("nothing"), nullptr);
    auto& sr = addSprite("Cyan", {2, 1, 0}, "engine/gallery/white");
    sr.sprite = atlas->getSprite("cyan");
    // Pivot at the bottom left: the 0.64-unit cell extends up and right from the object.
    const Rect b = sr.bounds();
    EXPECT_NEAR(b.x, 2, 1e-4);
    EXPECT_NEAR(b.y, 1, 1e-4);
    EXPECT_NEAR(b.w, 0.64f, 1e-4);
    const Bitmap img = RenderSystem::capture();
    // The first point is inside the cell, which spans 2 to 2.64 and 1 to 1.64. The second would be
    // covered if the pivot were the centre, since the cell would then start at 1.68 and 0.68.
    EXPECT_TRUE(near(pixelAt(img, {2.3f, 1.3f}), {0, 1, 1, 1}));
    EXPECT_TRUE(near(pixelAt(img, {1.7f, 0.7f}), kBg));
}

TEST_F(RenderTest, MissingOrBrokenImagesDrawThePlaceholderAndAreLogged) {
    Paths::setAssetsPath(std::string(KAVO_TEST_FIXTURES) + "/render");
    // Follows the path change, so that names are looked up in the fixture folder and not answered
    // from what was loaded before.
    Resources::reset();
    addCamera();
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {{"no/such/sprite", "not found"}, {"broken", "could not be read"}};
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this name alone.
        console.clear();
        auto sprite = Resources::loadSprite(c.name);
        // A failed load still returns a usable sprite, so callers can draw it without a null
        // check.
        ASSERT_TRUE(sprite) << c.name;
        EXPECT_TRUE(sprite->isPlaceholder()) << c.name;
        EXPECT_EQ(console.count(LogType::Error, std::string("Resources: image '") + c.name + "'"), 1)
            << c.name;
        EXPECT_TRUE(console.contains(c.logged)) << c.name;
    }
    EXPECT_FALSE(Resources::loadSprite("fixture_green")->isPlaceholder()) << "found by its bare name";

    // The checker: magenta and black cells of 16 px (0.16 units).
    auto& sr = addSprite("Missing", {0, 0, 0}, "no/such/sprite");
    const Bitmap img = RenderSystem::capture();
    // Both points are centres of neighbouring cells, which keeps the samples clear of the borders:
    // -0.24 lies in the cell from -0.32 to -0.16, and -0.08 in the one from there to 0.
    EXPECT_TRUE(near(pixelAt(img, {-0.24f, 0.24f}), {1, 0, 1, 1}));
    EXPECT_TRUE(near(pixelAt(img, {-0.08f, 0.24f}), Color::black()));
    (void)sr;
    runtime->stepFrames(2);  // the app keeps running
}

TEST_F(RenderTest, UnloadedSpritesReloadWhileOldOnesStayValid) {
    auto a = Resources::loadSprite("engine/gallery/red");
    EXPECT_EQ(Resources::loadSprite("engine/gallery/red"), a) << "cached by name";
    Resources::unloadSprite("engine/gallery/red");
    auto b = Resources::loadSprite("engine/gallery/red");
    // Holding a keeps the old sprite alive, so the new one cannot be given the same address and
    // the comparison means something.
    EXPECT_NE(a, b);
    // Unloading only makes the name load afresh; whoever still holds the old sprite keeps its
    // texture too.
    EXPECT_EQ(a->texture()->width(), 200);
}

TEST_F(RenderTest, LinesCloseOnlyWhenLooped) {
    addCamera();
    Object* o = Object::create("Line");
    auto& line = o->addComponent<LineRenderer>();
    // An open path of two segments. The closing one, from (3, 1) back to (-3, -1), would pass
    // exactly through (0, 0), which is where the test looks.
    line.points = {{-3, -1}, {3, -1}, {3, 1}};
    line.width = 0.2f;
    line.color = {1, 1, 0, 1};
    Bitmap img = RenderSystem::capture();
    EXPECT_TRUE(near(pixelAt(img, {0, -1}), {1, 1, 0, 1}));
    EXPECT_TRUE(near(pixelAt(img, {3, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(near(pixelAt(img, {0, 0}), kBg)) << "open: no closing segment";
    line.loop = true;
    img = RenderSystem::capture();
    EXPECT_TRUE(near(pixelAt(img, {0, 0}), {1, 1, 0, 1})) << "closed: back to the first point";
    // Points set again (as every frame) move the line.
    line.points = {{-3, 2}, {3, 2}};
    line.loop = false;
    img = RenderSystem::capture();
    EXPECT_TRUE(near(pixelAt(img, {0, 2}), {1, 1, 0, 1}));
    // The new points replace the old ones, so nothing may be left along the earlier bottom
    // segment.
    EXPECT_TRUE(near(pixelAt(img, {0, -1}), kBg));
}

TEST_F(RenderTest, SecondCameraAndCameraMovedByCode) {
    Camera& main = addCamera();
    addSprite("Red", {0, 0, 0}, "engine/gallery/red");
    addSprite("Blue", {20, 0, 0}, "engine/gallery/blue");
    // A second camera in the right quarter of the window looks at the blue sprite.
    Camera& second = addCamera({20, 0, -10});
    // The higher depth puts this view on top of the main camera's picture, which otherwise fills
    // the whole window.
    second.depth = 1;
    // Fractions of the window with y from the bottom: the view takes the lower right corner,
    // columns 960 to 1280 and rows 540 to 720 of the picture.
    second.rect = {0.75f, 0, 0.25f, 0.25f};
    second.background = Color::hex(0x404000);
    // Adding a camera, even one of higher depth, does not change which one is the main camera.
    EXPECT_EQ(Camera::main(), &main);
    Bitmap img = RenderSystem::capture();
    EXPECT_TRUE(near(img.pixel(640, 360), {1, 0, 0, 1}));
    // Centre of the second view: 1280 * 0.875, 720 * (1 - 0.125).
    EXPECT_TRUE(near(img.pixel(1120, 630), {0, 0, 1, 1}));
    // Close to the window's corner, away from the blue sprite: the second camera clears its view
    // with its own background.
    EXPECT_TRUE(near(img.pixel(1275, 715), Color::hex(0x404000)));

    // Moving the main camera by code moves the picture.
    main.object().transform().setPosition({3, 0, -10});
    img = RenderSystem::capture();
    // The centre now looks at x = 3, while the red sprite ends at x = 1.
    EXPECT_TRUE(near(img.pixel(640, 360), kBg));
    const Vec2 red = main.worldToScreen({0, 0});
    // 3 units are 200 px, so the sprite's centre moves from 640 to 440.
    EXPECT_NEAR(red.x, 640 - 3 * 720 / 10.8f, 0.5f);
    EXPECT_TRUE(near(img.pixel(static_cast<int>(red.x), 360), {1, 0, 0, 1}));
    // The way back from screen to world has to undo worldToScreen.
    EXPECT_NEAR(main.screenToWorld(red).x, 0, 1e-3);
}

TEST_F(RenderTest, RotatedAndMirroredSpritesKeepTheirSides) {
    addCamera();
    auto& cells = addSprite("Cells", {0, 0, 0}, "engine/gallery/cells");  // magenta left, cyan right
    cells.size = {4, 2};
    Transform& t = cells.object().transform();
    // magentaAt and cyanAt are the world points where the left and right halves should land.
    // Positive rotation is anticlockwise, so a quarter turn takes (-1.5, 0) to (0, -1.5). The
    // stretched case is 6 units wide and 1 high, so its points at 2.5 and 0.3 are still inside.
    struct Case {
        const char* what;
        float rotation;
        Vec3 scale;
        Vec2 magentaAt, cyanAt;
    } cases[] = {
        {"upright", 0, {1, 1, 1}, {-1.5f, 0}, {1.5f, 0}},
        {"quarter turn", 90, {1, 1, 1}, {0, -1.5f}, {0, 1.5f}},
        {"half turn", 180, {1, 1, 1}, {1.5f, 0}, {-1.5f, 0}},
        {"mirrored by scale", 0, {-1, 1, 1}, {1.5f, 0}, {-1.5f, 0}},
        {"stretched", 0, {1.5f, 0.5f, 1}, {-2.5f, 0.3f}, {2.5f, -0.3f}},
    };
    for (const Case& c : cases) {
        t.setLocalRotation(c.rotation);
        t.setLocalScale(c.scale);
        const Bitmap img = RenderSystem::capture();
        EXPECT_TRUE(near(pixelAt(img, c.magentaAt), {1, 0, 1, 1})) << c.what;
        EXPECT_TRUE(near(pixelAt(img, c.cyanAt), {0, 1, 1, 1})) << c.what;
        // Hit testing has to follow the same rotation and scale as drawing.
        EXPECT_TRUE(cells.containsPoint(c.magentaAt)) << c.what;
    }
    // A rotated parent with an uneven scale shears the child: drawn as triangles, still in place.
    Object* parent = Object::create("Parent");
    parent->transform().setLocalScale({2, 1, 1});
    // false keeps the child's local values instead of its place in the world; the scale and
    // rotation are then set afresh, because the last case left them stretched.
    cells.object().setParent(parent, false);
    t.setLocalScale({1, 1, 1});
    t.setLocalRotation(45);
    const Bitmap img = RenderSystem::capture();
    // The left point turns by 45 degrees to (-1.06, -1.06), then the parent doubles x: (-2.12,
    // -1.06).
    const Vec2 left = t.transformPoint({-1.5f, 0}), right = t.transformPoint({1.5f, 0});
    EXPECT_TRUE(near(pixelAt(img, left), {1, 0, 1, 1}));
    EXPECT_TRUE(near(pixelAt(img, right), {0, 1, 1, 1}));
    // The turned sprite reaches up to (2 + 1) / 1.414, about 2.12 units, so a point at 3 is above
    // it.
    EXPECT_FALSE(cells.containsPoint({0, 3}));
}

// An SVG's pixels are made at the size it is drawn at, never above the screen's, and made again
// when it is drawn much larger or the resolution changes; the picture stays the same.
TEST_F(RenderTest, SvgTexturesAreMadeAtTheSizeTheyAreDrawn) {
    const auto assets = dataRoot.path() / "assets";
    std::filesystem::create_directories(assets);
    // Red on the left, blue on the right.
    std::ofstream(assets / "halves.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)"
        << R"(<rect width="200" height="400" fill="#ff0000"/><rect x="200" width="200" height="400" fill="#0000ff"/></svg>)";
    std::ofstream(assets / "wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920px" height="1080px" viewBox="0 0 1920 1080">)"
        << R"(<rect width="1920" height="1080" fill="#00ff00"/></svg>)";
    Paths::setAssetsPath(assets.string());
    Resources::reset();
    addCamera();

    // Bigger than the screen: asked for before any drawing, made at the screen's size.
    auto wide = Resources::loadTexture("wide");
    EXPECT_TRUE(wide->isScalable());
    // width() stays the picture's own size while raster() tells how many pixels were really made,
    // here held to the 1280 by 720 screen.
    EXPECT_EQ(wide->width(), 1920);
    EXPECT_EQ(wide->raster().width, 1280);
    EXPECT_EQ(wide->raster().height, 720);

    auto& sr = addSprite("Halves", {0, 0, 0}, "halves");
    const auto& texture = sr.sprite->texture();
    // 4 units at 720 / 10.8 px per unit: 267 px.
    struct Step {
        const char* what;
        float scale;
        int displayW, displayH;
        int raster;
    } steps[] = {
        {"drawn smaller", 1, 1280, 720, 267},
        {"a little larger: kept", 1.2f, 1280, 720, 267},
        {"much larger, up to the screen's height", 3, 1280, 720, 720},
        {"a smaller screen", 3, 640, 360, 360},
        {"back, drawn small again", 1, 1280, 720, 267},
    };
    for (const Step& step : steps) {
        Display::setSize(step.displayW, step.displayH);
        sr.transform().setLocalScale({step.scale, step.scale, 1});
        const Bitmap img = RenderSystem::capture();
        // The tolerance of 1 covers rounding: 4 units are 266.67 px.
        EXPECT_NEAR(texture->raster().width, step.raster, 1) << step.what;
        EXPECT_EQ(texture->width(), 400) << step.what;  // sprites are still cut in its own pixels
        if (step.displayW != img.width) continue;       // the headless picture keeps its size
        // Both halves where they belong, edges included.
        const float half = 2 * step.scale, inside = half * 0.9f;
        // Two points near the outer edges and two close to the seam between the colours, on
        // opposite sides and at opposite ends: at scale 1 they are (-1.8, 0), (-0.05, 1.8), (0.05,
        // -1.8) and (1.8, 0).
        const Vec2 points[] = {
            {-inside, 0}, {-0.05f * step.scale, inside}, {0.05f * step.scale, -inside}, {inside, 0}};
        const Color want[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            // At scale 3 the seam points lie at y = 5.4, the very edge of the view, and are
            // skipped; the outer ones at x = 5.4 are still checked.
            if (std::abs(points[i].y) > 5.3f || std::abs(points[i].x) > 9.5f) continue;  // off the view
            EXPECT_TRUE(near(pixelAt(img, points[i]), want[i])) << step.what << ", point " << i;
        }
        // Just past the right edge, at 2.1 for scale 1, the background must show: making the
        // pixels anew must not change the sprite's size.
        if (half < 5) EXPECT_TRUE(near(pixelAt(img, {half * 1.05f, 0}), kBg)) << step.what;
    }
    Display::setSize(1280, 720);

    // Whoever reads the pixels gets them at its own size.
    const Bitmap& own = texture->image();
    ASSERT_EQ(own.width, 400);
    EXPECT_TRUE(near(own.pixel(100, 200), {1, 0, 0, 1}));
    EXPECT_TRUE(near(own.pixel(300, 200), {0, 0, 1, 1}));
}

TEST_F(RenderTest, ViewportFollowsTheWindowSize) {
    Camera& cam = addCamera();
    // The view keeps 16:9 and is centred in what is left over. At 1024 by 768 it is 1024 * 9 / 16
    // = 576 high with (768 - 576) / 2 = 96 above. At 2560 by 1080 it is 1920 wide with 320 at each
    // side.
    struct Case {
        int w, h;
        Rect viewport;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1024, 768, {0, 96, 1024, 576}},           // 4:3, bars above and below
        {2560, 1080, {320, 0, 1920, 1080}},        // 21:9, bars at the sides
        {1080, 1920, {0, 656.25f, 1080, 607.5f}},  // portrait
    };
    for (const Case& c : cases) {
        Display::setSize(c.w, c.h);
        const Rect vp = cam.viewportPixels();
        EXPECT_NEAR(vp.x, c.viewport.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.y, c.viewport.y, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.w, c.viewport.w, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.h, c.viewport.h, 0.01f) << c.w << "x" << c.h;
        // The reference view always shows 19.2 x 10.8 units.
        EXPECT_NEAR(cam.worldView().w, 19.2f, 1e-3) << c.w << "x" << c.h;
        const Vec2 corner = cam.worldToScreen({-9.6f, -5.4f});
        EXPECT_NEAR(corner.x, c.viewport.x, 0.01f);
        // The viewport counts y from the top and worldToScreen from the bottom: for 1024 by 768
        // the lower left corner is at 768 - 96 - 576 = 96.
        EXPECT_NEAR(corner.y, c.h - c.viewport.y - c.viewport.h, 0.01f);
    }
    // A script's letterbox rect: the camera keeps to it.
    Display::setSize(1024, 768);
    // These fractions give the very bars the camera adds by itself at 4:3: 0.125 * 768 = 96 and
    // 0.75 * 768 = 576. The two must not add up, which would give a y of 96 + 72 = 168 and a
    // height of 432.
    cam.rect = {0, 0.125f, 1, 0.75f};
    const Rect vp = cam.viewportPixels();
    EXPECT_NEAR(vp.y, 96, 0.01f);
    EXPECT_NEAR(vp.h, 576, 0.01f);
    // The display size is static, so the usual one is put back for whatever runs next.
    Display::setSize(1280, 720);
}

}  // namespace
