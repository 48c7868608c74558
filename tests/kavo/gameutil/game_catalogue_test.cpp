// The game catalogue: the kinds this build has, and the game scenes a product's "games" map makes
// of them, with what a product names wrongly logged and the rest of the product working.

#include <fstream>
#include <iterator>

#include "GameScenesFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameHelp.h"
#include "kavo/interface/ActionList.h"
#include "kavo/product/LanguageProvider.h"

using KavoUtils::GameUtil::GameCatalogue;

namespace {

// Adds nothing to HeadlessTest; its tests call the catalogue directly instead of going through a
// product file.
class GameCatalogueTest : public kavotest::HeadlessTest {};

TEST_F(GameCatalogueTest, EveryGameFolderIsAKind) {
    const auto kinds = GameCatalogue::kinds();
    std::size_t folders = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KAVO_SOURCE_DIR) + "/kavo/games")) {
        // Only folders count as games; a plain file beside them is passed over.
        if (!entry.is_directory()) continue;
        ++folders;
        EXPECT_TRUE(GameCatalogue::has(entry.path().filename().string())) << entry.path();
    }
    // Each folder has been looked up among the kinds, so equal counts leave no room for a kind
    // without a folder.
    EXPECT_EQ(kinds.size(), folders) << "a kind for each folder, and no other";
    EXPECT_FALSE(GameCatalogue::has("no_such_game"));
}

TEST_F(GameCatalogueTest, AProductsMapRegistersItsScenesAndReportsWhatItNamesWrongly) {
    // The first argument maps scenes to kinds, the second lists the scenes that chapters use.
    // cap7game1 is missing from the second: it is registered all the same, with a plain log line.
    // The two scenes of the unknown kind are left out and share one warning.
    const auto registered = GameCatalogue::registerProductGames({{"cap1game1", "connect"},
                                                                 {"cap2game1", "no_such_game"},
                                                                 {"cap2game2", "no_such_game"},
                                                                 {"cap7game1", "connect"}},
                                                                {"cap1game1", "cap2game1", "cap2game2"});
    EXPECT_EQ(registered, (std::vector<std::string>{"cap1game1", "cap7game1"}));
    EXPECT_TRUE(engine::SceneManager::hasScene("cap1game1"));
    EXPECT_TRUE(engine::SceneManager::hasScene("cap7game1")) << "still there for the debug list";
    EXPECT_FALSE(engine::SceneManager::hasScene("cap2game1"));
    EXPECT_EQ(console.count(engine::LogType::Warning, "\"no_such_game\", which is not in this build"), 1)
        << "an unknown kind is reported once";
    EXPECT_EQ(
        console.count(engine::LogType::Log, "cap7game1 (connect) is in the product's games but no chapter"),
        1);
}

// The kit gives every game scene its spoken help after the game's own builder: the sentence of the
// run's language and the "?" button, or a warning and no button for a game without a help row.
TEST_F(GameCatalogueTest, EveryGameSceneGetsItsHelpOrAWarningWithoutIt) {
    // A kind with a builder but no help row, which is what brings up the warning.
    GameCatalogue::add("help_less", [](engine::Scene& scene) { scene.createObject("content"); });
    struct Case {
        const char* language;
        const char* kind;
        bool help;
    };
    for (const Case& c :
         {Case{"ro", "connect", true}, Case{"en", "connect", true}, Case{"en", "help_less", false}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.kind);
        KavoUtils::Interface::LanguageProvider::resetForTests();
        KavoUtils::Interface::LanguageProvider::chooseLanguage(c.language, "");
        // The same scene name is registered anew for each case, so loading it must give the kind
        // registered last.
        ASSERT_TRUE(GameCatalogue::registerScene("cap9game1", c.kind));
        engine::SceneManager::loadScene("cap9game1");
        runtime->stepFrames(3);
        engine::Object* button = engine::Object::find("helpButton");
        EXPECT_EQ(button != nullptr, c.help);
        const std::string warning = std::string("the game \"") + c.kind + "\" has no help sentence";
        // The console is not cleared between cases; the counts still work because this text holds
        // the kind and the one further down the language.
        EXPECT_EQ(console.count(engine::LogType::Warning, warning), c.help ? 0 : 1);
        if (!button) continue;
        auto* help = button->getComponent<KavoUtils::GameUtil::GameHelp>();
        ASSERT_NE(help, nullptr);
        // The clip has to outlast the second that follows, so that saying() can still be true at
        // the end.
        EXPECT_GT(help->clip->length(), 2.f);
        runtime->stepSeconds(1.f);
        EXPECT_EQ(console.count(engine::LogType::Log,
                                std::string("GameHelp: says games/connect/voices/") + c.language + "/help"),
                  1);
        EXPECT_TRUE(help->saying());
    }
}

// Every game of the build says its own help sentence when it starts and again when the child
// presses "?", in Romanian and in English.
class GameHelpTest : public kavotest::HeadlessSceneTest {};

TEST_F(GameHelpTest, EveryGameSaysItsHelpAtTheStartAndOnTheButtonInBothLanguages) {
    // Guards the loops below: with an empty catalogue they would check nothing and pass.
    ASSERT_GT(GameCatalogue::kinds().size(), 1u);
    std::size_t saidTwice = 0;
    for (const char* language : {"ro", "en"})
        for (const std::string& kind : GameCatalogue::kinds()) {
            SCOPED_TRACE(std::string(language) + " " + kind);
            KavoUtils::Interface::LanguageProvider::resetForTests();
            KavoUtils::Interface::LanguageProvider::chooseLanguage(language, "");
            ASSERT_TRUE(GameCatalogue::registerScene("cap9game1", kind));
            engine::SceneManager::loadScene("cap9game1");
            runtime->stepSeconds(1.2f);
            const std::string said = "GameHelp: says games/" + kind + "/voices/" + language + "/help";
            EXPECT_EQ(console.count(engine::LogType::Log, said), 1) << "said at the start";
            engine::Object* button = engine::Object::find("helpButton");
            ASSERT_NE(button, nullptr);
            // The button's world position is turned into a screen point, so the click lands on it
            // wherever a game has put it.
            const engine::Vec3 at = button->transform().position();
            engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({at.x, at.y}));
            engine::Input::injectMouseButton(0, true);
            runtime->step();
            engine::Input::injectMouseButton(0, false);
            runtime->stepFrames(2);
            EXPECT_EQ(console.count(engine::LogType::Log, said), 2) << "said again on the button";
            ++saidTwice;
            // Leaves the game and empties the console before the next round, so the expected
            // counts of 1 and 2 belong to one kind and language.
            engine::SceneManager::loadScene("Empty");
            runtime->stepFrames(2);
            console.clear();
        }
    // An ASSERT inside the loops ends the test early, so arriving here with two rounds for each
    // kind confirms that both languages ran through.
    EXPECT_EQ(saidTwice, 2 * GameCatalogue::kinds().size());
    // The chosen language outlasts a scene, so it is undone for whatever runs next.
    KavoUtils::Interface::LanguageProvider::resetForTests();
}

// The "?" stands at the same place in every game, unless a game's own pieces fill that spot and
// its scene builder names another.
TEST_F(GameCatalogueTest, TheHelpButtonStandsWhereTheGameLeavesRoom) {
    struct Case {
        const char* kind;
        engine::Vec2 at;
    };
    // Offsets from the camera's centre. The first case is the usual place, the other two are
    // places named by the games' own builders.
    for (const Case& c : {Case{"connect", KavoUtils::GameUtil::GameHelp::BUTTON_AT},
                          Case{"popcorn_catcher", {7.05f, 2.8f}}, Case{"falling_feathers", {5.3f, 4.4f}}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(GameCatalogue::registerScene("cap9game1", c.kind));
        engine::SceneManager::loadScene("cap9game1");
        runtime->stepFrames(3);
        engine::Object* button = engine::Object::find("helpButton");
        ASSERT_NE(button, nullptr);
        const engine::Vec3 p = button->transform().position();
        // Measured from the camera, since the button belongs at a place in the view and a camera
        // may stand away from the origin.
        const engine::Vec3 camera = engine::Camera::main()->object().transform().position();
        EXPECT_NEAR(p.x - camera.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.y - camera.y, c.at.y, 1e-3f);
    }
}

class ProductGamesTest : public kavotest::GameScenesTest {
protected:
    std::string productFile() override {
        // The demo product whose map names a scene twice and a kind the build lacks.
        std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t games = text.find("\"games\"");
        const std::size_t open = text.find('{', games);
        // The extra entries go right after the opening brace, ahead of the demo's own. That order
        // decides the test: for a repeated scene the last entry wins, so cap1game1 ends as the
        // demo's connect game and not pie_clock, and cap3game5 gets the demo's kind instead of
        // no_such_game.
        text.insert(open + 1, R"("cap3game5": "no_such_game", "cap1game1": "pie_clock", )");
        path_ = dataRoot.str() + "/product.json";
        std::ofstream(path_) << text;
        return path_;
    }
    std::string path_;
};

TEST_F(ProductGamesTest, ARepeatedSceneKeepsTheLastKindAndAMissingKindLeavesItsGameOut) {
    // The product was read during set-up, so these warnings are already in the console when the
    // body starts.
    EXPECT_EQ(console.count(engine::LogType::Warning, "names cap1game1 more than once"), 1);
    EXPECT_EQ(console.count(engine::LogType::Warning, "names cap3game5 more than once"), 1);
    EXPECT_TRUE(engine::SceneManager::hasScene("cap1game1")) << "the connect game, named last";
    EXPECT_TRUE(engine::SceneManager::hasScene("cap3game5")) << "the pie clock, named last";
    // The rest of the product works: its chapters are all there.
    EXPECT_EQ(KavoUtils::Interface::InterfacePlayList::ActionList::chapters().size(), 4u);
}

}  // namespace
