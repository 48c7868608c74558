// Per-profile game scores in their save file, and the game-scene name grammar they are keyed by.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "DataFixture.h"
#include "kavo/data/SaveFile.h"
#include "kavo/data/ScoreKeeper.h"
#include "kavo/data/ScoreSceneNameHandler.h"

using namespace KavoUtils::Interface::Scorekeeping;

namespace {

TEST(SceneNameHandlerTest, ConstructAndParse) {
    DefaultSceneNameHandler handler;
    EXPECT_EQ(handler.contruct(3, 12), "cap3game12");
    EXPECT_EQ(handler.parse("cap3game12"), (std::array<int, 2>{3, 12}));
    EXPECT_EQ(handler.parse("cap12game1"), (std::array<int, 2>{12, 1}));
    for (const char* bad : {"cap3game", "capgame1", "cap1game1x", "xcap1game1", "cap-1game2", "cap1 game2",
                            "cap1game99999999999", "profile", "", "cap1gamegame2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(handler.parse(bad), std::invalid_argument);
    }
}

class ScoreKeeperTest : public kavotest::DataTest {
protected:
    void TearDown() override {
        ScoreKeeper::CleanUp();
        DataTest::TearDown();
    }
    std::filesystem::path scorePath(const std::string& profile) const {
        return savPath(ScoreKeeper::fileNameOf(profile));
    }
};

TEST_F(ScoreKeeperTest, NeedsAnInstance) {
    ScoreKeeper::CleanUp();
    try {
        ScoreKeeper::getInstance();
        FAIL() << "no keeper was created";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ScoreKeeper not initalized!");
    }
    ScoreKeeper& keeper = ScoreKeeper::createInstance("Ana", false);
    EXPECT_EQ(&ScoreKeeper::getInstance(), &keeper);
    EXPECT_EQ((*keeper.saveFile)["profile"].AsString(), "Ana");
}

TEST_F(ScoreKeeperTest, ProfileNameMustBeAPlainFileName) {
    for (const char* bad : {"../evil", "a/b", "a\\b", "", "ana maria", "ana.points", "\xC8\x98tefan"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ScoreKeeper::createInstance(bad, false), std::invalid_argument);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(engine::Paths::documentsPath()) /
                                         "evil_points.sav.sav"));
    EXPECT_NO_THROW(ScoreKeeper::createInstance("Ana_1-b", false));
}

TEST_F(ScoreKeeperTest, HighScoreOnlyKeepsTheBestAndScoresPersist) {
    struct Case {
        bool highScoreOnly;
        float first, second, kept;
    };
    for (const Case& c : {Case{true, 60, 40, 60}, Case{true, 60, 60, 60}, Case{true, 40, 60.5f, 60.5f},
                          Case{false, 60, 40, 40}}) {
        SCOPED_TRACE(std::to_string(c.highScoreOnly) + " " + std::to_string(c.second));
        ScoreKeeper::createInstance("Ana", c.highScoreOnly).ClearSavedData();
        ScoreKeeper& keeper = ScoreKeeper::getInstance();
        EXPECT_EQ(keeper.getScore("cap1game2"), 0) << "a missing score is 0";
        keeper.setScore("cap1game2", c.first);
        keeper.setScore("cap1game2", c.second);
        EXPECT_FLOAT_EQ(keeper.getScore("cap1game2"), c.kept);
        settle();
        EXPECT_FLOAT_EQ(ScoreKeeper::createInstance("Ana", false).getScore("cap1game2"), c.kept)
            << "read back from the file";
    }
    ScoreKeeper::getInstance().setScore("cap1game3", 7);
    EXPECT_FLOAT_EQ(ScoreKeeper::getInstance().getScore("cap1game3"), 7) << "an integer score";
}

TEST_F(ScoreKeeperTest, ScoresOfAChapterByGameNumber) {
    struct Case {
        const char* name;
        int cap, expected;
        std::vector<std::pair<std::string, float>> stored;
        std::vector<float> result;
        int warnings;  // count and expectedCount differ
        int skipped;   // keys that are not game scenes
    };
    const std::vector<Case> cases = {
        {"games 1 and 3 of five", 2, 5, {{"cap2game1", 10}, {"cap2game3", 30}}, {10, 0, 30, 0, 0}, 0, 0},
        {"game 7 extends the list",
         2,
         5,
         {{"cap2game1", 10}, {"cap2game7", 70}},
         {10, 0, 0, 0, 0, 0, 70},
         1,
         0},
        {"chapter 1 is not chapter 12",
         1,
         2,
         {{"cap1game2", 20}, {"cap12game1", 99}, {"cap10game2", 98}},
         {0, 20},
         0,
         0},
        {"chapter 12 alone", 12, 1, {{"cap1game2", 20}, {"cap12game1", 99}}, {99}, 0, 0},
        {"a damaged key is skipped",
         3,
         2,
         {{"cap3gamex", 5}, {"cap3game2", 20}, {"cap3game0", 4}},
         {0, 20},
         0,
         2},
        {"nothing stored", 4, 3, {}, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreKeeper& keeper = ScoreKeeper::createInstance("Scores", false);
        keeper.ClearSavedData();
        for (const auto& [game, score] : c.stored) keeper.setScore(game, score);
        console.clear();
        EXPECT_EQ(keeper.getScoresForCap(c.cap, c.expected), c.result);
        EXPECT_EQ(
            console.count(engine::LogType::Warning, "Saved scores count and expectedCount do not match!"),
            c.warnings);
        EXPECT_EQ(console.count(engine::LogType::Warning, "skipped the score key"), c.skipped);
        EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
    }
    // The general prefix query stays a plain prefix.
    ScoreKeeper& keeper = ScoreKeeper::getInstance();
    keeper.setScore("cap1game1", 11);
    keeper.setScore("cap12game2", 12);
    EXPECT_EQ(keeper.getScoresStartingWith("cap1", 2), (std::vector<float>{11, 12}));
}

TEST_F(ScoreKeeperTest, ClearingForgetsEveryStoredCopy) {
    ScoreKeeper& keeper = ScoreKeeper::createInstance("Ana", false);
    keeper.setScore("cap1game1", 80);
    keeper.setScore("cap2game4", 55);
    settle();
    ASSERT_TRUE(std::filesystem::exists(scorePath("Ana")));

    keeper.ClearSavedData();
    EXPECT_EQ(keeper.getScore("cap1game1"), 0);
    EXPECT_EQ((*keeper.saveFile)["profile"].AsString(), "Ana");
    settle();
    EXPECT_EQ(ScoreKeeper::createInstance("Ana", false).getScore("cap1game1"), 0) << "the documents copy";

    // Without the documents file the preference-store copy is read: it must be cleared too.
    ScoreKeeper::CleanUp();
    std::filesystem::remove(scorePath("Ana"));
    ScoreKeeper& reread = ScoreKeeper::createInstance("Ana", false);
    EXPECT_EQ(reread.getScore("cap1game1"), 0) << "the preference-store copy";
    EXPECT_EQ(reread.getScore("cap2game4"), 0);
}

TEST_F(ScoreKeeperTest, ProfilesKeepSeparateFiles) {
    ScoreKeeper::createInstance("Ana", false).setScore("cap1game1", 10);
    ScoreKeeper::createInstance("Ion", false).setScore("cap1game1", 90);
    settle();
    EXPECT_FLOAT_EQ(ScoreKeeper::createInstance("Ana", false).getScore("cap1game1"), 10);
    EXPECT_TRUE(std::filesystem::exists(scorePath("Ion")));
}

}  // namespace
