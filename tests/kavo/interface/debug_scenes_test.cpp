// The debug scene list: a button per scene on pages, a button that opens its scene at once, the
// marker that shows how the last game ended, the stand-in for start-up when the list runs first,
// and the app started in the list with --debug-scenes.

#include <algorithm>
#include <fstream>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "kavo/games/connect/ConnectGame.h"
#include "kavo/gameutil/GameScenesFixture.h"
#include "kavo/interface/DebugSceneButton.h"
#include "kavo/sound/SoundLayer.h"

using namespace KavoUtils::Interface;
using DebugUtils::DebugBuildGameEndState;
using DebugUtils::DebugBuildStateIndicator;
using DebugUtils::DebugSceneButton;
using DebugUtils::DebugSceneList;

namespace {

// Checks the debug list, which offers a button for each registered scene but Init and itself, and
// the marker that reports how the last game ended. A click opens a scene straight in the engine,
// and the end of a game leads back to the list, where the marker takes its colour from the result.
// That result and the first-indicator flag are static, so they outlive a change of scene and link
// one opening of the list to the next. The last test runs the whole app with a script instead of
// driving scenes in this process.
class DebugScenesTest : public kavotest::GameScenesTest {
protected:
    // The frames after loading let the list build its buttons. A failed ASSERT here leaves this
    // helper only, and the calling test carries on.
    void openList() {
        engine::SceneManager::loadScene("DebugScenes");
        runtime->stepFrames(3);
        ASSERT_EQ(scene(), "DebugScenes");
    }
    // Looked up anew on each call, because every loading of the list creates another marker. Null
    // means that there is no such active object or that it has no renderer.
    static engine::SpriteRenderer* marker() {
        engine::Object* o = engine::Object::find("DebugBuildStateIndicator");
        return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
    }
};

TEST_F(DebugScenesTest, AButtonPerRegisteredSceneOnPages) {
    // Enough scenes for a second page, as the full set of games gives.
    for (int i = 1; i <= 24; ++i)
        engine::SceneManager::registerScene("cap9game" + std::to_string(i), [](engine::Scene&) {});
    // The scenes are registered first, since the list is built from the registered names as it
    // loads.
    openList();

    std::vector<std::string> expected;
    for (const auto& name : engine::SceneManager::sceneNames())
        if (name != "Init" && name != "DebugScenes") expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    // Sorted with numbers in order (cap9game2 before cap9game10), the screens before the games,
    // the product's own games (chapters 1 to 4) before chapter 9's, which end the list.
    std::vector<std::string> ordered;
    for (int i = 1; i <= 24; ++i) ordered.push_back("cap9game" + std::to_string(i));
    std::vector<std::string> shown;
    // Passing true includes the buttons on pages that are not showing; without it only the first
    // page would be collected.
    for (auto* button : engine::SceneManager::activeScene().findComponents<DebugSceneButton>(true)) {
        shown.push_back(button->object().name());
        auto* caption = button->object().child(0)->getComponent<engine::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, button->object().name());
    }
    // Has to be fatal: with fewer than 24 buttons, the iterator computed in the next check would
    // lie before the start of the vector.
    ASSERT_GE(shown.size(), ordered.size());
    EXPECT_EQ(
        std::vector<std::string>(shown.end() - static_cast<std::ptrdiff_t>(ordered.size()), shown.end()),
        ordered);
    const auto firstGame = std::find(shown.begin(), shown.end(), "cap1game1");
    ASSERT_NE(firstGame, shown.end());
    // Holds both ways: names before the first game must not begin with cap, and names from there
    // on must. Calling rfind with position 0 tests the start of the name only.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        EXPECT_EQ(it >= firstGame, it->rfind("cap", 0) == 0) << *it;
    // Keeps the order on the pages, which the sort below destroys and the page checks still need.
    const std::vector<std::string> inOrder = shown;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected) << "every scene once";

    auto* list = engine::SceneManager::activeScene().findComponent<DebugSceneList>();
    ASSERT_NE(list, nullptr);
    // Twenty buttons fit on a page and the division rounds up: 40 scenes give 59 / 20 = 2 pages,
    // 41 give 60 / 20 = 3.
    ASSERT_EQ(list->pages.size(), (expected.size() + 19) / 20);
    ASSERT_GE(list->pages.size(), 2u);
    EXPECT_NE(engine::Object::find("AudioPlayer"), nullptr) << "the first page shows";
    // Index 20 is the first button of the second page. An object on a hidden page is not found by
    // name.
    EXPECT_EQ(engine::Object::find(inOrder[20]), nullptr) << "the second page waits";
    EXPECT_EQ(engine::Object::find("PreviousPage"), nullptr);
    click("NextPage");
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_NE(engine::Object::find(inOrder[20]), nullptr);
    EXPECT_EQ(engine::Object::find("AudioPlayer"), nullptr);
    // The page index starts at 0 but the label counts from 1, so page 1 reads as 2.
    EXPECT_EQ(list->pageText->text, "2 / " + std::to_string(list->pages.size()));
    shoot("debug_scenes_page2");
    click("PreviousPage");
    EXPECT_EQ(list->currentPage(), 0);
}

TEST_F(DebugScenesTest, AButtonOpensItsSceneAtOnceAndForgetsTheLastGame) {
    openList();
    // Pretends that a game was just won. Opening a scene must put this back to -1, which stands
    // for no result.
    DebugBuildGameEndState::lastState = 1;
    click("cap1game1");
    // There is no settle() before this check, so the scene has to be open by the time the click
    // returns.
    EXPECT_EQ(scene(), "cap1game1");
    EXPECT_FALSE(navigator().isLoading()) << "directly in the engine, not through the Navigator";
    EXPECT_EQ(engine::Object::find("LoadingScreen(Clone)"), nullptr);
    EXPECT_EQ(DebugBuildGameEndState::lastState, -1);
}

TEST_F(DebugScenesTest, MarkerIsGreenAfterAWonGameAndRedAfterALostOne) {
    openList();
    ASSERT_NE(marker(), nullptr);
    // Taken from the list before a game has ended, so the last check compares with the real
    // neutral colour and not a copied constant.
    const engine::Color grey = marker()->color;
    struct Case {
        int state;
        unsigned rgb;
    };
    for (const Case& c : {Case{1, 0x00ff00}, Case{0, 0xff0000}}) {
        SCOPED_TRACE(c.state);
        click("cap1game1");
        ASSERT_EQ(scene(), "cap1game1");
        auto* game =
            engine::SceneManager::activeScene().findComponent<KavoUtils::Games::Connect::ConnectGame>();
        ASSERT_NE(game, nullptr);
        // Ends the game at once with 1 for won or 0 for lost. The next pass clicks in the list
        // that this one returns to, so the return is a fatal check.
        game->die(c.state);
        ASSERT_EQ(settle(), "DebugScenes");
        const auto image = shoot(c.state == 1 ? "debug_scenes_won" : "debug_scenes_lost");
        int x = 0, y = 0;
        pixelOf(marker()->object().transform().position().xy(), image, x, y);
        // Reads the drawn pixel at the marker's position and not its colour field, so a marker
        // that is covered or not drawn fails too.
        EXPECT_EQ(image.rgb(x, y), c.rgb) << std::hex << image.rgb(x, y);
    }
    // Opening a scene from the list forgets the result: the next list starts grey.
    click("Interface");
    openList();
    EXPECT_EQ(marker()->color, grey);
}

TEST_F(DebugScenesTest, FirstIndicatorStandsInForStartUp) {
    // Three different volumes, stored before the resets, show that each layer gets its own value
    // back from the settings.
    settings()->setSfxVolume(0.3f);
    settings()->setVoiceVolume(0.6f);
    settings()->setBackgroundVolume(0.2f);
    // As when the list is the first scene of a run: no settings store installed, a fresh manager.
    KavoUtils::Data::SettingsFactory::reset();
    KavoUtils::Sound::SoundManager::reset();
    openList();
    EXPECT_FALSE(DebugBuildStateIndicator::firstConstruct);
    EXPECT_EQ(KavoUtils::Data::SettingsFactory::Settings(), settings());
    auto manager = KavoUtils::Sound::SoundManager::getInstance();
    using KavoUtils::Sound::SoundManager;
    for (auto [layer, volume] : {std::pair{SoundManager::SFX, 0.3f}, std::pair{SoundManager::VOICE, 0.6f},
                                 std::pair{SoundManager::BACKGROUND, 0.2f}}) {
        SCOPED_TRACE(layer);
        ASSERT_TRUE(manager->getLayerByName(layer));
        EXPECT_FLOAT_EQ(manager->getLayerByName(layer)->Volume(), volume);
    }
    // Only the first indicator of the run does it.
    KavoUtils::Data::SettingsFactory::reset();
    openList();
    // The store was removed again and this time nothing puts it back, so it stays null.
    EXPECT_EQ(KavoUtils::Data::SettingsFactory::Settings(), nullptr);
}

std::string writeScript(const kavotest::TempDir& dir, const std::string& text) {
    const std::string path = dir.str() + "/script.txt";
    // The temporary stream is closed at the end of this statement, so the script is completely
    // written before the app is started with its path.
    std::ofstream(path) << text;
    return path;
}

TEST(DebugScenesAppTest, DebugScenesOptionStartsInTheList) {
    kavotest::TempDir dir;
    auto r = kavotest::runKavo({"--headless", "--data-root", dir.str(), "--debug-scenes", "--log-stdout",
                                "--script",
                                writeScript(dir,
                                            "expect-scene DebugScenes 10\n"
                                            "expect-object DebugBuildStateIndicator\n"
                                            "click cap1game1\n"
                                            "expect-scene cap1game1 5\n"
                                            "quit\n")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("logo.mp4"), std::string::npos) << "no normal start-up";
    EXPECT_EQ(r.output.find("Error: "), std::string::npos) << r.output;

    // This run and the next get no script that could quit them, so each has to end on its own
    // after reading its options.
    auto help = kavotest::runKavo({"--help"});
    EXPECT_NE(help.output.find("--debug-scenes"), std::string::npos);
    auto both = kavotest::runKavo({"--debug-scenes", "--scene", "Interface"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.output.find("--debug-scenes cannot be combined with --scene"), std::string::npos)
        << both.output;
}

}  // namespace
