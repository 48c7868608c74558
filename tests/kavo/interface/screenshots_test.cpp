// The interfaces as a child sees them, in Romanian and in English: the menu, the settings panel,
// the resolution question and a chapter. The pictures are kept in screenshots/ of the build
// folder for people to look at; the test checks pixels at known points.

#include <filesystem>

#include "InterfaceFixture.h"
#include "engine/platform/QualitySettings.h"
#include "engine/ui/Text.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/interface/CuprinsCanvas.h"
#include "kavo/interface/MainInterface.h"
#include "kavo/interface/SettingsCanvas.h"
#include "kavo/interface/TextOptionsUI.h"

using namespace KavoUtils::Interface;
using InterfacePlayList::ActionList;
using KavoUtils::Events::MouseEventType;

namespace {

// The channels are signed, so that the difference of two of them can be negative before std::abs
// takes its size.
struct Rgb {
    int r, g, b;
};
Rgb rgb(unsigned v) {
    // Splits a value of the form 0xRRGGBB: 0x87ceeb gives 135, 206 and 235. Red is not masked, so
    // nothing may be set above the lowest 24 bits.
    return {int(v >> 16), int((v >> 8) & 0xff), int(v & 0xff)};
}
::testing::AssertionResult near(const kavotest::Image& image, int x, int y, unsigned expected,
                                int tolerance = 24) {
    const Rgb a = rgb(image.rgb(x, y)), e = rgb(expected);
    // Each channel is compared for itself. With the usual tolerance of 24, an expected red of
    // 0xe6, or 230, accepts 206 to 254.
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "pixel (%d, %d) is %06x, not about %06x", x, y, image.rgb(x, y),
                  expected);
    return ::testing::AssertionFailure() << text;
}

// InterfaceTest already brings the test base class, so only the parameter interface is added here.
// TestWithParam would bring that base in a second time.
class ScreenshotsTest : public kavotest::InterfaceTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        LanguageProvider::chooseLanguage(GetParam(), "");
        std::filesystem::create_directories("screenshots");
    }
    kavotest::Image shoot(const std::string& name) {
        // The language is part of the file name, as in menu_ro.png, so the two runs do not
        // overwrite each other's pictures.
        const std::string path = "screenshots/" + name + "_" + GetParam() + ".png";
        runtime->stepFrames(2);
        EXPECT_TRUE(runtime->screenshot(path));
        return kavotest::readPng(path);
    }
    std::string textOf(const std::string& name) {
        engine::Object* o = find(name);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        // A missing object or one without text gives an empty string, so the comparison fails with
        // a message instead of following a null pointer.
        return t ? t->text : "";
    }
    bool english() const { return GetParam() == "en"; }
};

TEST_P(ScreenshotsTest, MenuPanelsDialogAndChapter) {
    open("Interface");
    auto menu = shoot("menu");
    // The points below are fixed pixel coordinates for this width, so another size ends the test
    // here.
    ASSERT_EQ(menu.width, 1280);
    EXPECT_TRUE(near(menu, 40, 300, 0x87ceeb)) << "the sky";
    EXPECT_TRUE(near(menu, 220, 417, 0xe63946)) << "the first chapter's red frame";
    EXPECT_TRUE(near(menu, 640, 700, 0x6abf4b)) << "the meadow";

    // The handler is called directly, so no press has to be held to open the panel.
    component<MainInterface>()->settingsButtonClick(nullptr, MouseEventType::CLICK);
    EXPECT_EQ(textOf("SettingsTitle"), english() ? "Settings" : "Setări");
    // Every word of the panel in the run's language, the picture quality's levels too.
    auto* quality = component<UI::SettingsCanvas>()->QualityTextOption.get();
    ASSERT_NE(quality, nullptr);
    // Level 3 is selected only to read its word. No event is sent, and the current level is put
    // back before the picture is taken.
    quality->SetOptionWithoutEvent(3);
    EXPECT_EQ(quality->TextOption(), english() ? "High" : "Bună");
    quality->SetOptionWithoutEvent(engine::QualitySettings::currentLevel());
    auto settingsShot = shoot("settings");
    EXPECT_TRUE(near(settingsShot, 300, 600, 0xfffaf0)) << "the panel";
    // This is the point where the menu showed sky, with a blue of about 0xeb. Under the panel it
    // must fall below half.
    EXPECT_LT(rgb(settingsShot.rgb(40, 300)).b, 0x80) << "the menu behind is dimmed";

    component<MainInterface>()->cuprinsClicked(nullptr, MouseEventType::CLICK);
    EXPECT_EQ(textOf("CuprinsTitle"), english() ? "Contents" : "Cuprins");
    auto contents = shoot("contents");
    // The settings panel has the same colour at the same point, so it is the title above that
    // tells the two apart.
    EXPECT_TRUE(near(contents, 300, 600, 0xfffaf0)) << "the contents panel";
    component<UI::CuprinsCanvas>()->closeMe();
    runtime->stepFrames(3);
    // The width asked for is the one checked at the start, so the coordinates below still fit.
    component<MainInterface>()->resolutionChangeRequested("1280x720");
    EXPECT_NE(textOf("MessageText")
                  .find(english() ? "Do you want to keep this resolution?"
                                  : "Dorești să păstrezi această rezoluție?"),
              std::string::npos);
    auto dialog = shoot("dialog");
    EXPECT_TRUE(near(dialog, 640, 200, 0xfffaf0)) << "the dialog's panel";
    // The wider tolerance lets green, 0xc6 or 198, lie between 158 and 238.
    EXPECT_TRUE(near(dialog, 530, 473, 0x2dc653, 40)) << "the yes button";

    ActionList::currentChapterIndex = 0;
    // The chapters are shared between tests, so the first one is reset before its screen is drawn.
    ActionList::chapters()[0]->Reset();
    open("Interface_Capitol");
    auto chapter = shoot("chapter");
    EXPECT_TRUE(near(chapter, 100, 193, 0x3a86ff)) << "lesson 1, square and blue";
    EXPECT_TRUE(near(chapter, 307, 193, 0xfb8500)) << "game 1, round and orange";
    EXPECT_TRUE(near(chapter, 640, 700, 0x95d5b2)) << "the meadow of the chapter";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotsTest, ::testing::Values("ro", "en"));

}  // namespace
