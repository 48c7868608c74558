#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Text.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/magazine/AreaLoader.h"
#include "kavo/magazine/VirtualRevista.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/scenes/MagazineScenes.h"
#include "support/Headless.h"

namespace VR = KavoUtils::Interface::VirtualRevista;

// The address sanitizer keeps freed memory in quarantine, so resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMemoryIsMeaningful = false;
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif

namespace {

bool demoMagazineBuilt() {
    return !engine::Resources::findFile("revista/spreads/2-3", {".png"}).empty();
}

/// Resident memory of this process, in bytes.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class RevistaSceneTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        if (!demoMagazineBuilt())
            GTEST_SKIP() << "the demo magazine is not built (rsvg-convert or python3 missing)";
        KavoUtils::Interface::registerMagazineScenes();
        engine::SceneManager::loadScene("Revista");
        runtime->stepFrames(3);
        viewer = engine::SceneManager::activeScene().findComponent<VR::VirtualRevista>();
        ASSERT_NE(viewer, nullptr);
    }
    void step(bool forward) {
        forward ? viewer->GoNext() : viewer->GoPrev();
        runtime->step();
        maxSpreads = std::max(maxSpreads, viewer->loadedSpreadCount());
        maxDetails = std::max(maxDetails, viewer->loadedDetailCount());
    }
    VR::VirtualRevista* viewer = nullptr;
    int maxSpreads = 0, maxDetails = 0;
};

TEST_F(RevistaSceneTest, TheDemoMagazineHasItsSpreadsChaptersAndAreas) {
    EXPECT_GE(viewer->pages.size() * 2, 24u) << "at least 24 pages";
    EXPECT_EQ(viewer->chapterPageNumbers.size(), 4u);
    EXPECT_EQ(viewer->contentButtons.size(), 4u);
    for (auto& def : viewer->pages)
        EXPECT_FALSE(engine::Resources::findFile("revista/spreads/" + def.ToString(), {".png"}).empty())
            << def.ToString();
    EXPECT_NE(viewer->doublePageRenderer->sprite, nullptr);
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
    EXPECT_EQ(console.count(engine::LogType::Warning, "No metadata found"), 0)
        << "every spread has an area file";
}

TEST_F(RevistaSceneTest, PagingThroughEverySpreadTwiceKeepsOnlyTheWindowInMemory) {
    const int last = static_cast<int>(viewer->pages.size()) - 1;
    step(true);
    step(true);  // the first three spreads have been shown
    ASSERT_EQ(viewer->currentDefinitionIndex, 2);
    malloc_trim(0);
    const long afterThree = residentBytes();
    for (int round = 0; round < 2; ++round) {
        while (viewer->currentDefinitionIndex < last) step(true);
        while (viewer->currentDefinitionIndex > 0) step(false);
    }
    step(true);
    step(true);
    ASSERT_EQ(viewer->currentDefinitionIndex, 2);
    malloc_trim(0);
    const long afterAll = residentBytes();
    EXPECT_LE(maxSpreads, 2 * viewer->neighboringPagesToCache + 1);
    EXPECT_LE(maxDetails, 4);
    // One spread image is 1400 x 700 pixels, about 4 MB, held once more by the renderer's copy;
    // keeping every spread would add well over 50 MB.
    RecordProperty("residentAfterThreeSpreadsMB", static_cast<int>(afterThree >> 20));
    RecordProperty("residentAfterPagingMB", static_cast<int>(afterAll >> 20));
    if (!kResidentMemoryIsMeaningful) return;
    EXPECT_LT(afterAll - afterThree, 8l << 20)
        << "after three spreads " << (afterThree >> 20) << " MB, after all " << (afterAll >> 20) << " MB";
}

// ---- the application, driven by a script

struct Shot {
    kavotest::Image image;
    /// The colour at a world point (the view is 19.2 x 10.8 units, origin at its centre).
    unsigned at(float x, float y) const {
        return image.rgb(static_cast<int>((x + 9.6f) / 19.2f * image.width),
                         static_cast<int>((5.4f - y) / 10.8f * image.height));
    }
};

bool near(unsigned a, unsigned b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 6)
            return false;
    return true;
}

// Under English every word the magazine's screen writes comes from the English table.
TEST_F(RevistaSceneTest, EveryTextOfTheScreenIsEnglishUnderEnglish) {
    KavoUtils::Interface::LanguageProvider::resetForTests();
    KavoUtils::Interface::LanguageProvider::chooseLanguage("en", "");
    engine::SceneManager::loadScene("Revista");
    runtime->stepFrames(3);
    std::vector<std::string> texts;
    const auto& scene = engine::SceneManager::activeScene();
    for (auto* t : scene.findComponents<engine::Text>(true)) texts.push_back(t->text);
    for (auto* t : scene.findComponents<engine::TextRenderer>(true)) texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Page"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Chapter 1  ·  page 4"), texts.end());
    for (const std::string& text : texts)
        for (const char* romanian : {"Pagina", "Cuprins", "Capitolul", "Revista", "Închide", "Înapoi",
                                     "Înainte", "Atinge", "ă", "ț", "ș", "î"})
            EXPECT_EQ(text.find(romanian), std::string::npos) << text;
    // The pages themselves are the English ones, every spread and picture of them.
    auto* english = engine::SceneManager::activeScene().findComponent<VR::VirtualRevista>();
    ASSERT_NE(english, nullptr);
    ASSERT_NE(english->doublePageRenderer->sprite, nullptr);
    EXPECT_EQ(english->doublePageRenderer->sprite->name(), "revista/en/spreads/2-3");
    for (int page = 4; page < 10; page += 2) {
        english->LoadPage(page);
        runtime->step();
        EXPECT_EQ(english->doublePageRenderer->sprite->name(),
                  "revista/en/spreads/" + english->pages[page / 2 - 1].ToString());
        for (const auto& detail : english->pages[english->currentDefinitionIndex].detailSprites)
            if (detail) {
                EXPECT_EQ(detail->name().rfind("revista/en/", 0), 0u) << detail->name();
            }
    }
    // The picture a tap opens full screen is the English one too.
    auto* loader = engine::SceneManager::activeScene().findComponent<VR::Assets::AreaLoader>();
    ASSERT_NE(loader, nullptr);
    const auto tapped = loader->GetSprite("10_1");
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->name(), "revista/en/10_1");
    EXPECT_EQ(console.count(engine::LogType::Warning, "No page image"), 0) << "every English page is made";
    KavoUtils::Interface::LanguageProvider::resetForTests();
}

TEST(RevistaApp, AScriptBrowsesTheMagazine) {
    engine::Resources::reset();
    if (!demoMagazineBuilt()) GTEST_SKIP() << "the demo magazine is not built";
    kavotest::TempDir dir;
    std::ifstream in(KAVO_SOURCE_DIR "/tests/kavo/magazine/scripts/browse.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (std::size_t at; (at = script.find("SHOTS")) != std::string::npos;) script.replace(at, 5, dir.str());
    const std::string scriptFile = dir.str() + "/browse.txt";
    std::ofstream(scriptFile) << script;

    const auto run = kavotest::runKavo(
        {"--headless", "--data-root", dir.str() + "/root", "--scene", "Revista", "--script", scriptFile});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = [&](const std::string& name) {
        Shot s{kavotest::readPng(dir.str() + "/" + name + ".png")};
        EXPECT_FALSE(s.image.empty()) << name;
        return s;
    };
    const unsigned background = 0x5b4636;
    // The contents page of spread 2-3, then the orange header of chapter 1 on page 4.
    EXPECT_TRUE(near(shot("01_open").at(-6.8f, -3.0f), 0xfdfaf3));
    EXPECT_TRUE(near(shot("02_next").at(-3.5f, 3.0f), 0xe07a2f));
    EXPECT_TRUE(near(shot("08_prev_chapter").at(-3.5f, 3.0f), 0xe07a2f));
    // The table of contents covers the spread with its light panel.
    EXPECT_TRUE(near(shot("09_contents").at(-3.5f, 3.0f), 0xfdfaf3));
    // The preview frame appears beside the spread while a picture is hovered.
    EXPECT_TRUE(near(shot("10_contents_chapter3").at(7.12f, 2.2f), background));
    EXPECT_TRUE(near(shot("11_preview").at(7.12f, 2.2f), 0xffffff));
    // The full-screen detail image of chapter 3 has its blue border; back on the spread it is gone.
    EXPECT_TRUE(near(shot("12_detail").at(-5.8f, 0), 0x2f73c0));
    EXPECT_FALSE(near(shot("13_detail_closed").at(-5.8f, 0), 0x2f73c0));
}

}  // namespace
