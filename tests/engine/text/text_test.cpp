/*
 * Parses alignment names, then renders text in a headless scene and judges it by the pixels that
 * come out lit. The fixture adds a camera. Each rendering test creates one text object, changes
 * its fields in place and captures a frame after a change, so two captures differ by the field
 * under test. Most results come down to a bounding box of pixels whose red exceeds 0.3, which is
 * why the text is left in a light colour. Link lookup is checked by sampling points along a line
 * instead of by pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/text/Font.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextRenderer.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// The table is a grid of six vertical positions by six horizontal ones, 36 names in all. The
// middle row has no prefix except in CenterGeoAligned, so a new name can't be derived from a
// simple pattern.
TEST(TextAlignmentNames, EveryNameParsesExactlyAndRoundTrips) {
    const char* names[] = {"TopLeft",       "Top",
                           "TopRight",      "TopJustified",
                           "TopFlush",      "TopGeoAligned",
                           "Left",          "Center",
                           "Right",         "Justified",
                           "Flush",         "CenterGeoAligned",
                           "BottomLeft",    "Bottom",
                           "BottomRight",   "BottomJustified",
                           "BottomFlush",   "BottomGeoAligned",
                           "BaselineLeft",  "Baseline",
                           "BaselineRight", "BaselineJustified",
                           "BaselineFlush", "BaselineGeoAligned",
                           "MidlineLeft",   "Midline",
                           "MidlineRight",  "MidlineJustified",
                           "MidlineFlush",  "MidlineGeoAligned",
                           "CaplineLeft",   "Capline",
                           "CaplineRight",  "CaplineJustified",
                           "CaplineFlush",  "CaplineGeoAligned"};
    for (const char* n : names) {
        // Starting from the first name means that, for the other 35, a parser that reports success
        // without writing its result fails the comparison below.
        TextAlignment a = TextAlignment::TopLeft;
        ASSERT_TRUE(parseTextAlignment(n, a)) << n;
        EXPECT_EQ(textAlignmentName(a), n);
    }
    // Matching is exact: a change of case is refused, and so is a plausible combination such as
    // TopCenter, because the centred top position is plainly named Top.
    for (const char* bad : {"center", "CENTER", "Middle", "", "TopCenter"}) {
        TextAlignment a = TextAlignment::Right;
        EXPECT_FALSE(parseTextAlignment(bad, a)) << bad;
        EXPECT_EQ(a, TextAlignment::Right) << "unchanged on failure";
    }
    // One alignment value splits into a horizontal and a vertical part. Center is the case to
    // watch, as it gives Center on one axis and Middle on the other.
    EXPECT_EQ(horizontalAlignment(TextAlignment::BottomRight), HorizontalAlignment::Right);
    EXPECT_EQ(verticalAlignment(TextAlignment::BottomRight), VerticalAlignment::Bottom);
    EXPECT_EQ(horizontalAlignment(TextAlignment::Center), HorizontalAlignment::Center);
    EXPECT_EQ(verticalAlignment(TextAlignment::Center), VerticalAlignment::Middle);
    EXPECT_EQ(verticalAlignment(TextAlignment::CaplineFlush), VerticalAlignment::Capline);
    EXPECT_EQ(horizontalAlignment(TextAlignment::CaplineFlush), HorizontalAlignment::Flush);
}

class TextTest : public kavotest::HeadlessSceneTest {
protected:
    // The base set-up has to run first, since the camera is added to the scene it prepares.
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        addCamera();
    }
    // Returns a reference into the component, so a test can alter the text between captures. Box
    // and font size are starting values that several tests replace.
    TextRenderer& addText(const std::string& text, Vec3 at = {0, 0, 0}) {
        Object* o = Object::create("Text");
        o->transform().setPosition(at);
        auto& t = o->addComponent<TextRenderer>();
        t.text = text;
        t.fontSize = 10;
        t.rectSize = {8, 4};
        return t;
    }
    /// The window-pixel bounding box (top-left origin) of lit pixels; w = 0 when none.
    static Rect litBox(const Bitmap& img) {
        // The bounds start inside out, with the minimum past the last pixel and the maximum at -1.
        // The first lit pixel therefore sets both ends, and x1 stays negative when no pixel is
        // lit.
        int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.pixel(x, y).r > 0.3f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        // Both ends are lit pixels, hence the + 1: columns 10 to 12 make a width of 3.
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
};

// With 720 / 10.8, about 66.7 pixels to a unit, the box's right edge falls at 640 + 4 * 66.7 =
// 906.7 and its bottom at 360 + 2 * 66.7 = 493.3.
TEST_F(TextTest, AlignmentPlacesTheTextInItsBox) {
    auto& t = addText("Hi");
    // The box: 8 x 4 units around the centre = 533 x 267 px from (373, 227).
    const float ppu = 720 / 10.8f, left = 640 - 4 * ppu, right = 640 + 4 * ppu, top = 360 - 2 * ppu,
                bottom = 360 + 2 * ppu;
    struct Case {
        TextAlignment alignment;
        float cx, cy;  // where the text's centre should be, pixels
        // The corner and edge cases guess a centre 40 px inside the box, so a tolerance of 40
        // accepts a centre from the edge itself to 80 px in. Center has an exact target and gets
        // 12.
        float tolerance;
    } cases[] = {
        {TextAlignment::Center, 640, 360, 12},
        {TextAlignment::TopLeft, left + 40, top + 40, 40},
        {TextAlignment::BottomRight, right - 40, bottom - 40, 40},
        {TextAlignment::Right, right - 40, 360, 40},
    };
    for (const Case& c : cases) {
        t.alignment = c.alignment;
        const Rect b = litBox(RenderSystem::capture());
        ASSERT_GT(b.w, 0) << textAlignmentName(c.alignment);
        EXPECT_NEAR(b.x + b.w / 2, c.cx, c.tolerance) << textAlignmentName(c.alignment);
        EXPECT_NEAR(b.y + b.h / 2, c.cy, c.tolerance) << textAlignmentName(c.alignment);
        // The text has to stay inside the box as well as near its target; one pixel of slack
        // covers rounding to whole pixels.
        EXPECT_GE(b.x, left - 1) << textAlignmentName(c.alignment);
        EXPECT_LE(b.x + b.w, right + 1) << textAlignmentName(c.alignment);
    }
}

TEST_F(TextTest, RomanianDiacriticsDrawTheirMarks) {
    auto& t = addText("");
    t.alignment = TextAlignment::Center;
    // Swaps the string on the same object, so the plain and the marked letter are laid out in the
    // same box and their edges can be compared directly.
    auto box = [&](const char* s) {
        t.text = s;
        return litBox(RenderSystem::capture());
    };
    // Comma below: ș and ț reach lower than s and t; breve and circumflex: ă â î reach higher.
    struct Case {
        // The dotless ı is the partner of î because the dot of an ordinary i would already raise
        // the top edge and hide the difference.
        const char* plain;
        const char* marked;
        bool below;
    } cases[] = {{"s", "ș", true},  {"t", "ț", true}, {"a", "ă", false}, {"a", "â", false},
                 {"ı", "î", false}, {"S", "Ș", true}, {"T", "Ț", true}};
    for (const Case& c : cases) {
        const Rect p = box(c.plain), m = box(c.marked);
        ASSERT_GT(p.w, 0) << c.plain;
        ASSERT_GT(m.w, 0) << c.marked;
        // Rows count downwards, so a mark below gives a larger bottom edge and a mark above a
        // smaller top edge. Three pixels are more than rounding alone could explain.
        if (c.below)
            EXPECT_GT(m.y + m.h, p.y + p.h + 3) << c.marked;
        else
            EXPECT_LT(m.y, p.y - 3) << c.marked;
    }
}

TEST_F(TextTest, LinksAreFoundAtTheirWords) {
    auto& t = addText("ab <link=one>cdef</link> gh <link=\"two\">ijkl</link> mn");
    t.alignment = TextAlignment::Left;
    // Wide enough for the sentence to stay on one line. The box is centred on the origin, so the
    // scan from -8 to 8 covers its full width.
    t.rectSize = {16, 2};
    RenderSystem::capture();
    std::vector<std::string> seen;
    std::string last = "";
    // An id is recorded when it differs from the previous sample's and isn't empty, so a link
    // sampled many times in a row is listed once. The plain \"gh\" between the links resets the
    // memory.
    for (float x = -8; x < 8; x += 0.02f) {
        const std::string id = t.linkAt({x, 0.5f});  // inside the first line
        if (id != last && !id.empty()) seen.push_back(id);
        last = id;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(t.linkAt({-7.9f, 0.5f}), "") << "plain text is no link";
    EXPECT_EQ(t.linkAt({0, -0.9f}), "") << "below the line";
    // With rich text off the tags are ordinary characters. No capture follows the change, so
    // linkAt has to respect the new setting by itself.
    t.richText = false;
    for (float x = -8; x < 8; x += 0.05f) EXPECT_EQ(t.linkAt({x, 0.5f}), "");
}

TEST_F(TextTest, WrappingBreaksLongTextIntoLines) {
    auto& t = addText("unu doi trei patru cinci șase șapte opt nouă zece");
    t.alignment = TextAlignment::TopLeft;
    t.rectSize = {4, 5};
    const Rect wrapped = litBox(RenderSystem::capture());
    // Without wrapping the sentence runs on past the box, which gives the height of one line and
    // the full text width as measures for the wrapped result.
    t.wordWrap = false;
    const Rect single = litBox(RenderSystem::capture());
    EXPECT_GT(wrapped.h, single.h * 3) << "several lines";
    EXPECT_LE(wrapped.w, 4 * 720 / 10.8f + 2) << "within the box's width";
    EXPECT_GT(single.w, wrapped.w * 2);
}

TEST_F(TextTest, JustifiedAndFlushSpreadLinesToTheBoxWidth) {
    auto& t = addText("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo\nx n");
    t.rectSize = {6, 5};
    const float boxLeft = 640 - 3 * 720 / 10.8f, boxRight = 640 + 3 * 720 / 10.8f;
    // Returns the box of the whole text and the width of its last line. Eight rows up from the
    // bottom are enough, as \"x n\" has no descenders and the line above lies higher.
    auto lastLineWidth = [&](const Bitmap& img) {
        // The last line, "x n", is the lowest lit row band.
        const Rect all = litBox(img);
        int x0 = img.width, x1 = -1;
        for (int y = int(all.y + all.h) - 8; y < int(all.y + all.h); ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.pixel(x, y).r > 0.3f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
        return std::make_pair(all, float(x1 - x0));
    };
    // The left-aligned capture is the reference: its ragged right edge must stay short of 832, 8
    // px inside the box's edge at 840, which justified text has to pass.
    t.alignment = TextAlignment::TopLeft;
    const auto [left, leftLast] = lastLineWidth(RenderSystem::capture());
    t.alignment = TextAlignment::TopJustified;
    const auto [justified, justifiedLast] = lastLineWidth(RenderSystem::capture());
    t.alignment = TextAlignment::TopFlush;
    const auto [flush, flushLast] = lastLineWidth(RenderSystem::capture());
    EXPECT_GT(justified.x + justified.w, boxRight - 8) << "wrapped lines reach the right edge";
    EXPECT_LT(left.x + left.w, boxRight - 8);
    EXPECT_NEAR(justifiedLast, leftLast, 2) << "a paragraph's last line stays as it is";
    // The box is 400 px wide, so two letters have to end up more than 360 px apart.
    EXPECT_GT(flushLast, (boxRight - boxLeft) * 0.9f) << "flush spreads the last line too";
}

TEST_F(TextTest, OutlineDrawsInItsOwnColour) {
    auto& t = addText("O");
    t.alignment = TextAlignment::Center;
    t.fontSize = 30;
    t.color = {1, 1, 1, 1};
    auto countBlue = [](const Bitmap& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color c = img.pixel(x, y);
                // The white fill is just as blue as the outline, so low red is what tells them
                // apart. Blended edge pixels with more red are left out.
                if (c.b > 0.8f && c.r < 0.2f) ++n;
            }
        return n;
    };
    // Counted before the outline is set, to show that the blue pixels found later come from it.
    EXPECT_EQ(countBlue(RenderSystem::capture()), 0);
    t.outlineWidth = 0.2f;
    t.outlineColor = {0, 0, 1, 1};
    EXPECT_GT(countBlue(RenderSystem::capture()), 200);
}

TEST_F(TextTest, MissingFontIsLoggedAndTheDefaultDraws) {
    auto& t = addText("Bună");
    t.font = "NoSuchFont";
    t.alignment = TextAlignment::Center;
    const Rect b = litBox(RenderSystem::capture());
    EXPECT_GT(b.w, 10);
    // Exactly one message is expected after the one capture, so the lookup must neither fail
    // silently nor report twice.
    EXPECT_EQ(console.count(LogType::Error, "Resources: font 'NoSuchFont' not found"), 1);
    EXPECT_TRUE(Resources::loadFont("LiberationSans-Bold")->valid());
    EXPECT_TRUE(Resources::hasFont("LiberationSans"));
    EXPECT_FALSE(Resources::hasFont("Fonts & Materials/NoSuchFont SDF"));
    EXPECT_TRUE(Font::defaultFont()->valid());
}

TEST_F(TextTest, CopiesOfATextObjectDrawOnTheirOwn) {
    auto& t = addText("Ă", {-4, 0, 0});
    t.alignment = TextAlignment::Center;
    t.rectSize = {2, 2};
    // The copy is placed 8 units to the right of the original and then given other text, which
    // must leave the original's string alone.
    Object* copy = Object::instantiate(t.object(), Vec3{4, 0, 0});
    copy->getComponent<TextRenderer>()->text = "Ț";
    const Bitmap img = RenderSystem::capture();
    // Counts lit pixels in a 120 x 120 window. The two windows cover columns 313 to 432 and 846 to
    // 965, so neither text can be counted for the other.
    auto litNear = [&](float cx) {
        int n = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = int(cx) - 60; x < int(cx) + 60; ++x)
                if (img.pixel(x, y).r > 0.3f) ++n;
        return n;
    };
    const float ppu = 720 / 10.8f;
    EXPECT_GT(litNear(640 - 4 * ppu), 100);
    EXPECT_GT(litNear(640 + 4 * ppu), 100);
    EXPECT_EQ(copy->name(), "Text(Clone)");
    EXPECT_EQ(t.text, "Ă");
}

}  // namespace
