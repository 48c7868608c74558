/*
 * Checks how texts, sprites, files and atlases are looked up by name, and what is answered and
 * logged when a lookup fails. The fixture points the two search folders at the test fixtures and
 * at the source tree's assets, then resets Resources, before each test. Console messages are
 * captured, so a test can also prove that a lookup stayed silent.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"
#include "support/Headless.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Console::setOutput(ConsoleOutput::None);
        Paths::setAssetsPath(std::string(KAVO_TEST_FIXTURES) + "/render");
        Paths::setContentsPath(std::string(KAVO_SOURCE_DIR) + "/assets");
        Resources::reset();
    }
    // The folders are static settings that outlive the test, so they are set again here for
    // whatever runs next in the process.
    void TearDown() override {
        Paths::setAssetsPath(std::string(KAVO_SOURCE_DIR) + "/assets");
        Paths::setContentsPath(KAVO_CONTENTS_DIR);
        Resources::reset();
    }
    kavotest::ConsoleCapture console;
};

TEST_F(ResourcesTest, TextAssetsByPathOrBareNameAsUtf8) {
    struct Case {
        const char* name;
        const char* starts;
    } cases[] = {
        {"texts/greeting", "Bună ziua, ștrumfi!"},
        {"greeting", "Bună ziua, ștrumfi!"},
        {"texts/greeting.txt", "Bună ziua, ștrumfi!"},
        {"loadingConfig", "{\"Text\": \"Așteptați\"}"},
    };
    for (const Case& c : cases) {
        const auto text = Resources::loadText(c.name);
        ASSERT_TRUE(text.has_value()) << c.name;
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(text->rfind(c.starts, 0), 0u) << c.name;
    }
    EXPECT_FALSE(Resources::loadText("noSuchTextAsset").has_value());
    EXPECT_FALSE(Resources::loadText("").has_value());
    EXPECT_TRUE(console.messages().empty()) << "a missing text is the caller's business";
}

TEST_F(ResourcesTest, SearchesTheAssetsThenTheContentsFolder) {
    // The gallery's sprites live in the second folder here.
    EXPECT_FALSE(Resources::loadSprite("engine/gallery/star")->isPlaceholder());
    // The .svg is asked for first but only the .png exists, so the search must go on to the next
    // extension.
    EXPECT_NE(Resources::findFile("engine/gallery/ball", {".svg", ".png"}).find("ball.png"),
              std::string::npos);
    EXPECT_EQ(Resources::findFile("engine/gallery/ball", {".svg"}), "") << "only the extensions asked for";
    const auto sprite = Resources::loadSprite("fixture_green");
    EXPECT_EQ(sprite->size().x, 0.5f) << "50 px at 100 px per unit";
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(console.messages().empty());
}

// A missing atlas and one that is found but cannot be used both give null; only the logged message
// tells them apart.
TEST_F(ResourcesTest, BrokenAtlasIsLoggedAndAnsweredWithNull) {
    EXPECT_EQ(Resources::loadAtlas("nothing/here"), nullptr);
    EXPECT_EQ(console.count(LogType::Error, "Resources: sprite atlas 'nothing/here' not found"), 1);
    EXPECT_EQ(Resources::loadAtlas("texts/broken"), nullptr);
    EXPECT_EQ(console.count(LogType::Error, "Resources: sprite atlas 'texts/broken' is broken"), 1);
}

}  // namespace
