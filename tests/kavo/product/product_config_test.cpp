// The product file's chapters and games, the update-package suffix, the registration of the
// chapters with the action list, and the volumes re-applied to each new sound manager.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/interface/ActionList.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "support/Headless.h"

using KavoUtils::Interface::ProductConfig;
using namespace KavoUtils::Interface::InterfacePlayList;

namespace {

// The demo product in the source tree, for the tests that check real contents and not a small file
// written on the spot.
const std::string kDemoProduct = std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json";

// The suffix is trimmed first. What is then empty, or spells "undefined" in any mix of cases,
// counts as no suffix: "  undefined " gives nullopt, while " _linux.tar.gz  " gives
// "_linux.tar.gz".
TEST(ProductConfigTest, UpdatePackageSuffix) {
    struct Case {
        std::optional<std::string> in, out;
    };
    for (const Case& c :
         {Case{std::nullopt, std::nullopt}, Case{"", std::nullopt}, Case{"  \t ", std::nullopt},
          Case{"UNDEFINED", std::nullopt}, Case{"  undefined ", std::nullopt},
          Case{"UnDeFiNeD", std::nullopt}, Case{" _linux.tar.gz  ", "_linux.tar.gz"}, Case{"x", "x"}}) {
        SCOPED_TRACE(c.in.value_or("<none>"));
        EXPECT_EQ(ProductConfig::GetUpdatePackageSuffix(c.in), c.out);
    }
    ProductConfig config;
    // The overload without an argument applies the same trimming to the field of the config.
    config.UPDATER_PACKAGE_SUFFIX = " _win.exe ";
    EXPECT_EQ(config.GetUpdatePackageSuffix(), "_win.exe");
}

class ProductFileTest : public ::testing::Test {
protected:
    kavotest::TempDir dir;
    // Wraps the given chapters in the smallest product the tests need and returns the path. Each
    // call overwrites the same file, so only the last one written can be loaded. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the path is
    // returned.
    std::string write(const std::string& chapters) {
        const std::string path = dir.str() + "/product.json";
        std::ofstream(path) << "{ \"PRODUCT_NAME\": \"T\", \"chapters\": " << chapters << " }";
        return path;
    }
};

TEST_F(ProductFileTest, ChaptersAreReadInOrder) {
    ProductConfig config;
    std::string error;
    ASSERT_TRUE(config.loadFromFile(
        write(
            R"([{ "title": "Unu", "actions": [ { "type": "MOVIE", "subType": "PART", "target": "cap1part1" },
                                                  { "type": "GAME", "target": "cap1game1" }, { "type": "NONE" } ] },
                  { "actions": [ { "type": "JUMPER", "subType": "NON_VISUAL", "target": "Revista" } ] }])"),
        error))
        << error;
    // The sizes are asserted, not just expected, because the lines below index into the chapters
    // and would read past the end of a shorter list.
    ASSERT_EQ(config.chapters.size(), 2u);
    ASSERT_EQ(config.chapters[0].Length(), 3u);
    EXPECT_EQ(config.chapters[0][0]->toString(), "cap1part1 - MOVIE - PART");
    // An action without a "subType" reads as NONE. The texts have the form target, type, subtype.
    EXPECT_EQ(config.chapters[0][1]->toString(), "cap1game1 - GAME - NONE");
    // A NONE action is valid without a target; for a GAME this would be an error.
    EXPECT_EQ(config.chapters[0][2]->type, ActionType::NONE);
    EXPECT_EQ(config.chapters[1][0]->toString(), "Revista - JUMPER - NON_VISUAL");
    // A chapter without a title adds an empty string, so a title keeps the same index as its
    // chapter.
    EXPECT_EQ(config.chapterTitles, (std::vector<std::string>{"Unu", ""}));
}

TEST_F(ProductFileTest, TheGrownUpGateIsOnUnlessTheFileTurnsItOff) {
    struct Case {
        const char* extra;
        bool loads, gate;
    };
    // A missing key and an explicit true both leave the gate on, and only a real false turns it
    // off. The string "no" is not taken for false: the load fails and the gate stays on.
    for (const Case& c :
         {Case{"", true, true}, Case{", \"grownUpGate\": true", true, true},
          Case{", \"grownUpGate\": false", true, false}, Case{", \"grownUpGate\": \"no\"", false, true}}) {
        SCOPED_TRACE(c.extra);
        const std::string path = dir.str() + "/gate.json";
        std::ofstream(path) << "{ \"PRODUCT_NAME\": \"T\", \"chapters\": []" << c.extra << " }";
        ProductConfig config;
        std::string error;
        EXPECT_EQ(config.loadFromFile(path, error), c.loads) << error;
        EXPECT_EQ(config.grownUpGate, c.gate);
        if (!c.loads) {
            EXPECT_NE(error.find("\"grownUpGate\" must be true or false"), std::string::npos) << error;
        }
    }
}

TEST_F(ProductFileTest, MovieFoldersByLanguageStayInsideTheContents) {
    struct Case {
        const char* movies;
        std::map<std::string, std::string> folders;
        int errors;
    };
    using Folders = std::map<std::string, std::string>;
    // A bad folder does not fail the load. It is left out with one logged error while good
    // neighbours are kept. In the fourth case an absolute path, a "." segment, an empty segment
    // and a number give four errors and no folders.
    for (const Case& c : {
             Case{"", Folders{}, 0},
             Case{R"(, "movies": {"ro": "movies/ro", "en": "movies/en"})",
                  Folders{{"ro", "movies/ro"}, {"en", "movies/en"}}, 0},
             Case{R"(, "movies": {"ro": "movies/ro", "en": "../../etc"})", Folders{{"ro", "movies/ro"}}, 1},
             Case{R"(, "movies": {"ro": "/tmp", "en": "en/./x", "de": "a//b", "fr": 3})", Folders{}, 4},
             Case{R"(, "movies": "movies")", Folders{}, 1},
         }) {
        SCOPED_TRACE(c.movies);
        const std::string path = dir.str() + "/movies.json";
        std::ofstream(path) << "{ \"PRODUCT_NAME\": \"T\", \"chapters\": []" << c.movies << " }";
        // A new capture for each case, so the errors counted below belong to this file alone.
        kavotest::ConsoleCapture console;
        ProductConfig config;
        std::string error;
        ASSERT_TRUE(config.loadFromFile(path, error)) << error;
        EXPECT_EQ(config.movieFolders, c.folders);
        // The search text has no closing quote after movies, so it leaves open how the message
        // goes on after that word.
        EXPECT_EQ(console.count(engine::LogType::Error, "\"movies"), c.errors);
        // A language without a folder of its own plays the Romanian movies.
        EXPECT_EQ(config.movieFolder("en"), c.folders.count("en")   ? c.folders.at("en")
                                            : c.folders.count("ro") ? c.folders.at("ro")
                                                                    : "");
    }
}

// Found by the product file's fuzz target: a number too large to hold is not a parse error to the
// JSON reader, and escaped as an exception.
TEST_F(ProductFileTest, NumberTooLargeIsAMalformedFileNotACrash) {
    ProductConfig config;
    // A marker value: finding it again after the failed load shows that the config was left as it
    // was.
    config.PRODUCT_NAME = "before";
    std::string error;
    // The exponent reads as 400000, while a double ends near 1.8E308. The text is well-formed
    // JSON, so the failure comes from the size of the number and not from the syntax.
    const std::string path = write("[ { \"actions\": [], \"size\": 4000000000000000000E000400000 } ]");
    EXPECT_FALSE(config.loadFromFile(path, error));
    EXPECT_NE(error.find("product file " + path + ": malformed JSON"), std::string::npos) << error;
    EXPECT_EQ(config.PRODUCT_NAME, "before");
}

TEST_F(ProductFileTest, BadChapterNamesTheFileThePlaceAndTheProblem) {
    struct Case {
        std::string chapters, message;
    };
    // Chapters and actions are counted from 1 in the messages: the number 3 in the second
    // chapter's list is reported as chapter 2, action 1. Some cases check only the part of the
    // message that tells the problem.
    for (const Case& c : {
             Case{R"({})", "\"chapters\" must be a list"},
             Case{R"([ { "title": "x" } ])", "chapter 1 must be an object with a list \"actions\""},
             Case{R"([ { "actions": [] }, { "actions": [ 3 ] } ])", "chapter 2, action 1: must be an object"},
             Case{R"([ { "actions": [ { "type": "FILM", "target": "a1" } ] } ])",
                  "chapter 1, action 1: \"type\" must be GAME, MOVIE, JUMPER or NONE"},
             Case{R"([ { "actions": [ { "type": "MOVIE", "subType": "LESSON", "target": "a1" } ] } ])",
                  "\"subType\" must be NONE, PART"},
             Case{R"([ { "actions": [ { "type": "GAME" } ] } ])", "a GAME action needs a \"target\""},
             Case{R"([ { "actions": [ { "type": "MOVIE", "target": 12 } ] } ])",
                  "\"target\" must be a string"},
             Case{R"([ { "actions": [ { "type": "GAME", "target": "007" } ] } ])",
                  "the target \"007\" must begin with a non-digit character"},
         }) {
        SCOPED_TRACE(c.message);
        ProductConfig config;
        config.PRODUCT_NAME = "before";
        std::string error;
        const std::string path = write(c.chapters);
        EXPECT_FALSE(config.loadFromFile(path, error));
        // The path opens the message, so whoever edits the product can tell which file to correct.
        EXPECT_NE(error.find("product file " + path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(config.PRODUCT_NAME, "before") << "nothing half-configured";
        EXPECT_TRUE(config.chapters.empty());
    }
}

// These fields become folder and file names; "../../../Desktop" once put the app's files there.
TEST_F(ProductFileTest, NamesThatBecomePathsMustBePlainNames) {
    struct Case {
        std::string fields, field;
    };
    const std::string game = R"([ { "actions": [ { "type": "GAME", "target": "cap1game1" } ] } ])";
    for (const Case& c : {
             Case{R"("PRODUCT_NAME": "../../../Desktop")", "\"PRODUCT_NAME\""},
             Case{R"("PRODUCT_NAME": "")", "\"PRODUCT_NAME\""},
             Case{R"("PRODUCT_NAME": ".")", "\"PRODUCT_NAME\""},
             Case{R"("PRODUCT_NAME": "/home/user")", "\"PRODUCT_NAME\""},
             Case{R"("SAVEFILE_FOLDER_NAME": "a/b")", "\"SAVEFILE_FOLDER_NAME\""},
             Case{R"("SAVEFILE_FOLDER_NAME": "..")", "\"SAVEFILE_FOLDER_NAME\""},
             Case{R"("SETTINGS_FILE_NAME": "set\\tings")", "\"SETTINGS_FILE_NAME\""},
             Case{R"("SETTINGS_FILE_NAME": "settings\u0000x")", "\"SETTINGS_FILE_NAME\""},
             Case{R"("UPDATER_PACKAGE_SUFFIX": "_linux/../../x")", "\"UPDATER_PACKAGE_SUFFIX\""},
         }) {
        SCOPED_TRACE(c.fields);
        const std::string path = dir.str() + "/product.json";
        // In the PRODUCT_NAME cases the key appears twice in the object. They rely on the later
        // value counting, since the first one, "T", is a plain name.
        std::ofstream(path, std::ios::trunc)
            << "{ \"PRODUCT_NAME\": \"T\", " << c.fields << ", \"chapters\": " << game << " }";
        ProductConfig config;
        config.PRODUCT_NAME = "before";
        std::string error;
        EXPECT_FALSE(config.loadFromFile(path, error));
        EXPECT_NE(error.find(c.field + " must be a plain name"), std::string::npos) << error;
        EXPECT_EQ(config.PRODUCT_NAME, "before");
    }
    // A movie's target becomes a file name as well, so it follows the same rule. The message gives
    // its chapter and action, because many targets can stand in one file.
    ProductConfig target;
    std::string error;
    EXPECT_FALSE(target.loadFromFile(
        write(R"([ { "actions": [ { "type": "MOVIE", "target": "../../../../etc/passwd" } ] } ])"), error));
    EXPECT_NE(error.find("chapter 1, action 1: the target \"../../../../etc/passwd\" must be a plain name"),
              std::string::npos)
        << error;

    // What products use stays allowed: blanks, dots, dashes and an update suffix left out.
    std::ofstream(dir.str() + "/product.json", std::ios::trunc)
        << R"({ "PRODUCT_NAME": "Kavo Demo 2.0", "SAVEFILE_FOLDER_NAME": "kavo-demo_1",
                "SETTINGS_FILE_NAME": "settings.v2", "UPDATER_PACKAGE_SUFFIX": " ", "chapters": )"
        << game << " }";
    // The same object that has just refused a file now loads a good one, so a failed load does not
    // spoil it for later use. The blank suffix means no suffix and is not judged as a name.
    EXPECT_TRUE(target.loadFromFile(dir.str() + "/product.json", error)) << error;
}

TEST_F(ProductFileTest, HostileProductFilesAreRefusedWithoutHangingOrCrashing) {
    namespace fs = std::filesystem;
    const fs::path path = dir.path() / "hostile.json";
    struct Case {
        const char* name;
        // Makes the file at the given path. A plain function pointer is enough because the lambdas
        // capture nothing.
        void (*make)(const fs::path&);
        const char* message;
    } cases[] = {
        {"nested 100,000 levels deep",
         [](const fs::path& p) {
             // Valid brackets, but a reader that recurses once per level could run out of stack on
             // them. The limit of 64 levels has to stop it long before the end.
             std::ofstream(p) << R"({"chapters":)" << std::string(100000, '[') << std::string(100000, ']')
                              << "}";
         },
         "malformed JSON: nested deeper than 64 levels"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
    };
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends. Both must
    // be turned away by their file type before any contents are read, or this test would hang.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case made, since mkfifo and create_symlink fail on an existing
        // path. For a link this removes the link itself and not its target.
        fs::remove(path);
        c.make(path);
        ProductConfig config;
        std::string error;
        EXPECT_FALSE(config.loadFromFile(path.string(), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(DemoProductTest, FourChaptersHoldEveryGameAndEveryMovieIsMade) {
    ProductConfig config;
    std::string error;
    ASSERT_TRUE(config.loadFromFile(kDemoProduct, error)) << error;
    ASSERT_EQ(config.chapters.size(), 4u);
    // The first column, up to the tab, is the movie's file name. Empty lines and lines starting
    // with # are skipped.
    std::ifstream list(std::string(KAVO_SOURCE_DIR) + "/assets/movies/movies.tsv");
    std::set<std::string> movies;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') movies.insert(line.substr(0, line.find('\t')));
    // The lessons are made from their recipes.
    for (const auto& recipe :
         std::filesystem::directory_iterator(std::string(KAVO_SOURCE_DIR) + "/assets/movies/lessons"))
        movies.insert(recipe.path().stem().string() + ".mp4");
    // A set, because a game with a difficulty choice appears twice in its chapter under the same
    // target and should count once.
    std::set<std::string> games;
    for (std::size_t c = 0; c < config.chapters.size(); ++c) {
        const auto& chapter = config.chapters[c];
        for (std::size_t a = 0; a < chapter.Length(); ++a) {
            const auto& action = *chapter[a];
            if (action.type == ActionType::MOVIE && action.subType == ActionSubType::GAME_INTRO) {
                // A game's intro is recorded from its game: capNgameintroM from capNgameM.
                const auto at = action.target.find("gameintro");
                ASSERT_NE(at, std::string::npos) << action.target;
                // The 9 is the length of "gameintro": cap1gameintro2 splits into "cap1" and "2"
                // and is put together again as cap1game2.
                EXPECT_TRUE(
                    config.games.count(action.target.substr(0, at) + "game" + action.target.substr(at + 9)))
                    << action.target << " is recorded from a game of the product";
            } else if (action.type == ActionType::MOVIE) {
                // Targets carry no extension, while the collected names do, so it is added for the
                // lookup.
                EXPECT_TRUE(movies.count(action.target + ".mp4")) << action.target;
            }
            if (action.type == ActionType::GAME) {
                games.insert(action.target);
                EXPECT_TRUE(config.games.count(action.target)) << action.target << " names its game";
                // A game is preceded by its intro and followed by its place-holder; a difficulty
                // choice stands between the intro and the game and opens the same scene.
                ASSERT_GT(a, 0u);
                // Both neighbours are read below. At index 0 the unsigned a - 1 would wrap round
                // to a huge number, and the last action has nothing after it.
                ASSERT_LT(a + 1, chapter.Length());
                const auto& before = *chapter[a - 1];
                // The difficulty choice is itself a GAME action, so both entries pass through
                // here. The order is intro, choice, game, place-holder, with choice and game
                // sharing one target.
                if (action.subType == ActionSubType::GAME_DIFICULTY) {
                    EXPECT_EQ(before.subType, ActionSubType::GAME_INTRO);
                    EXPECT_EQ(chapter[a + 1]->type, ActionType::GAME);
                    EXPECT_EQ(chapter[a + 1]->target, action.target);
                } else {
                    EXPECT_TRUE(
                        before.subType == ActionSubType::GAME_INTRO ||
                        (before.subType == ActionSubType::GAME_DIFICULTY && before.target == action.target))
                        << action.target;
                    EXPECT_EQ(chapter[a + 1]->type, ActionType::NONE);
                }
            }
        }
    }
    // Each game in the chapters was found in config.games above, so equal counts also show that no
    // game in that table is left out of the chapters.
    EXPECT_EQ(games.size(), 24u);
    EXPECT_EQ(config.games.size(), 24u);
}

class ProductConfigComponentTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::registerScene("Start", [](engine::Scene&) {});
        // The only game scene registered here. Which scenes exist decides which games of the demo
        // product stay in the chapters.
        engine::SceneManager::registerScene("cap1game2", [](engine::Scene&) {});
        engine::SceneManager::loadScene("Start");
        runtime->step();
    }
    void TearDown() override {
        // Changed settings may still be on their way to disk. Waiting comes before the base class
        // tears down, so no write outlasts the test that caused it.
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        HeadlessTest::TearDown();
    }
    // Adds the config to an inactive object, lets fill set the fields and only then activates it.
    // Activation reports undefined fields and registers the chapters, so the order matters: with
    // an active object this would happen while the fields were still empty.
    ProductConfig& create(const std::string& name, const std::function<void(ProductConfig&)>& fill) {
        engine::Object* o = engine::Object::create(name);
        o->setActive(false);
        auto& config = o->addComponent<ProductConfig>();
        fill(config);
        o->setActive(true);
        return config;
    }
};

TEST_F(ProductConfigComponentTest, RegistersChaptersLeavingOutGamesThisBuildLacks) {
    auto& config = create("PRODUCT_CONFIG", [](ProductConfig& c) {
        std::string error;
        // A failed assertion returns only from this lambda. The config would still be activated,
        // and the checks after create would then fail too.
        ASSERT_TRUE(c.loadFromFile(kDemoProduct, error)) << error;
    });
    EXPECT_EQ(ProductConfig::getInstance(), &config);
    ASSERT_EQ(ActionList::chapters().size(), 4u);
    std::vector<std::string> first;
    for (const auto& a : ActionList::chapters()[0]->actions) first.push_back(a->target);
    // Only cap1game2 exists: it stays with its intro, its difficulty choice and place-holder; the
    // other games go.
    const std::vector<std::string> expected = {"cap1intro1", "cap1part1", "cap1part2", "cap1gameintro2",
                                               "cap1game2",  "cap1game2", "",          "cap1part3",
                                               "cap1part4",  "cap1part5", "cap1part6"};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(ActionList::chapters()[3]->actions.size(), 7u) << "chapter 4: its intro and six lessons";
    EXPECT_TRUE(console.contains("VERSION:0.1.0"));
    EXPECT_EQ(console.count(engine::LogType::Warning, "UNDEFINED"), 0);

    // A later configuration replaces the chapters rather than appending to them.
    create("PRODUCT_CONFIG_2", [](ProductConfig& c) {
        // Makes a chapter with one empty slot, which the next line fills.
        c.chapters.emplace_back(1);
        c.chapters[0][0] = std::make_shared<InterfaceAction>(ActionType::MOVIE, "m1");
    });
    // One chapter and not five: the four of the demo product are gone.
    ASSERT_EQ(ActionList::chapters().size(), 1u);
}

TEST_F(ProductConfigComponentTest, UndefinedFieldsWarnUnlessTheConfigIsADebugOne) {
    // Nothing is filled in, so each checked field is listed, and all of them share a single
    // warning in a fixed order.
    create("PRODUCT_CONFIG", [](ProductConfig&) {});
    EXPECT_EQ(
        console.count(engine::LogType::Warning,
                      "The following are/is UNDEFINED: PRODUCT_NAME,PACKAGE_NAME,PRODUCT_ID,VERSION_STRING,"
                      "SAVEFILE_FOLDER_NAME,SETTINGS_FILE_NAME,STREAMING_URL_BASE,DOWNLOAD_URL_BASE,"
                      "CRASH_REPORTING_UUID,UPDATER_PACKAGE_SUFFIX,chapters"),
        1);
    console.clear();
    // This config is just as empty and differs only in the name of its object, so the name is what
    // keeps the warning away.
    create("CONFIG_DEBUG", [](ProductConfig&) {});
    EXPECT_EQ(console.count(engine::LogType::Warning, "UNDEFINED"), 0);
    // The missing chapters are still taken over as an empty list, even though nothing is reported.
    EXPECT_TRUE(ActionList::chapters().empty());
}

TEST_F(ProductConfigComponentTest, EveryNewSoundManagerGetsTheSavedVolumes) {
    create("PRODUCT_CONFIG", [](ProductConfig& c) {
        std::string error;
        ASSERT_TRUE(c.loadFromFile(kDemoProduct, error)) << error;
    });
    auto* settings = KavoUtils::Interface::Data::SaveDataManager::getInstance();
    KavoUtils::Data::SettingsFactory::SetSettingsReference(settings);
    // Three different values, so that a volume applied to the wrong layer shows up. All three are
    // exact in binary.
    settings->setSfxVolume(0.25f);
    settings->setVoiceVolume(0.5f);
    settings->setBackgroundVolume(0.75f);
    // Drops the messages logged so far, so that the count at the end covers just the two rounds.
    console.clear();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Drops the manager, so the next getInstance has to build a new one. The second round
        // shows that the volumes are applied on each rebuild and not just on the first.
        KavoUtils::Sound::SoundManager::reset();
        auto manager = KavoUtils::Sound::SoundManager::getInstance();
        EXPECT_FLOAT_EQ(manager->getLayerByName("SFX")->Volume(), 0.25f);
        EXPECT_FLOAT_EQ(manager->getLayerByName("VOICE")->Volume(), 0.5f);
        EXPECT_FLOAT_EQ(manager->getLayerByName("BACKGROUND")->Volume(), 0.75f);
    }
    // One message per round. The text has to match the logged spelling to the letter.
    EXPECT_EQ(console.count(engine::LogType::Log, "Sound Manager recreated aplying volume!"), 2);
}

}  // namespace
