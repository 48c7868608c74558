// A game scene opened on its own, with no chapter open (from the debug scene list, or with
// --scene): it ends or is left (and its difficulty is chosen) without a crash, names no outro movie, and goes
// back to the list when the list is running, otherwise to the main interface.

#include "GameScenesFixture.h"
#include "kavo/games/connect/ConnectGame.h"
#include "kavo/interface/DificultyLevel.h"

using namespace KavoUtils::Interface;
using DebugUtils::DebugBuildGameEndState;
using DebugUtils::DebugSceneList;

namespace {

class GameWithoutChapterTest : public kavotest::GameScenesTest {};

// Each case starts from either the debug list or nothing, opens the same game and leaves it in one
// of three ways. Winning and losing go through die, Escape through the scene's own key handling,
// and both routes must end in the same fallback.
TEST_F(GameWithoutChapterTest, EndingOrLeavingGoesBackToTheListOrTheMenu) {
    enum class How { Won, Lost, Escape };
    struct Case {
        bool fromList;
        How how;
        const char* scene;
        int lastState;
    };
    // An expected state of -1 is the value planted before each case, so it shows that leaving by
    // Escape records no result.
    for (const Case& c : {Case{true, How::Won, "DebugScenes", 1}, Case{true, How::Lost, "DebugScenes", 0},
                          Case{true, How::Escape, "DebugScenes", -1}, Case{false, How::Won, "Interface", 1},
                          Case{false, How::Escape, "Interface", -1}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(static_cast<int>(c.how)));
        // Forgets that the list was running in the case before. Without this, the cases that
        // expect Interface could still be sent back to DebugScenes.
        DebugSceneList::resetForTests();
        if (c.fromList) {
            ASSERT_TRUE(navigator().LoadLevel("DebugScenes"));
            ASSERT_EQ(settle(), "DebugScenes");
        }
        ASSERT_TRUE(navigator().LoadLevel("cap1game1"));
        ASSERT_EQ(settle(), "cap1game1");
        // The precondition of the whole test: -1 means that no chapter is open.
        ASSERT_EQ(InterfacePlayList::ActionList::currentChapterIndex, -1);
        DebugBuildGameEndState::lastState = -1;
        // Cleared once the game has opened, so the counts below cover only its ending and exactly
        // one warning can be demanded per case.
        console.clear();

        if (c.how == How::Escape) {
            // The key has to be down during a step to be noticed, and it is released so that the
            // next case does not start with it held.
            engine::Input::injectKey(engine::Key::Escape, true);
            runtime->step();
            engine::Input::injectKey(engine::Key::Escape, false);
        } else {
            auto* game =
                engine::SceneManager::activeScene().findComponent<KavoUtils::Games::Connect::ConnectGame>();
            ASSERT_NE(game, nullptr);
            game->die(c.how == How::Won ? 1 : 0);
        }
        EXPECT_FALSE(Video::MovieConfig::Exists()) << "no outro movie without a chapter";
        EXPECT_EQ(settle(), c.scene);
        EXPECT_EQ(DebugBuildGameEndState::lastState, c.lastState);
        EXPECT_EQ(
            console.count(engine::LogType::Warning, std::string("no chapter is open; back to ") + c.scene),
            1);
        EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
        EXPECT_EQ(console.count(engine::LogType::Exception, ""), 0);
    }
}

TEST_F(GameWithoutChapterTest, DifficultyChoiceWithoutAChapterGoesBackToo) {
    ASSERT_TRUE(navigator().LoadLevel("DifficultySelector"));
    ASSERT_EQ(settle(), "DifficultySelector");
    // Set to the other level first, so the 1 below proves that the choice is still stored although
    // there is no game to move on to.
    DificultyLevel::SelectedDifficulty = 0;
    click("mareButton");
    EXPECT_EQ(DificultyLevel::SelectedDifficulty, 1);
    EXPECT_EQ(settle(), "Interface");
    EXPECT_EQ(
        console.count(engine::LogType::Warning, "DificultySelector: no chapter is open; back to Interface"),
        1);
}

}  // namespace
