// The connect game scene played headless: a child's win, the computer's win, a full board,
// ignored clicks, and one exchange of moves with the pieces falling into their columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/connect/ConnectGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/GameCloseButton.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::Connect;
using namespace KavoUtils::Interface::InterfacePlayList;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Plays the connect game against the clock: a move is handed to the game or clicked with the
// pointer, time is stepped on, and the columns, the log and the requested movie are checked.
// fill() builds a position directly in the column lists, so a test can start one move before a win
// or a full board. The waits follow the game's own delays, so a changed delay in the game means
// changed waits here. Once the game has left its scene, the game pointer must not be used.
class ConnectGameTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap1game1", "connect"));
        openChapterAtGame(1, "cap1game1", "cap1gameintro1");
        SceneManager::loadScene("cap1game1");
        runtime->stepFrames(2);
        game = Object::find("ConnectGame")->getComponent<ConnectGame>();
        ASSERT_NE(game, nullptr);
        // Drops what loading has logged, so the message counts in the tests start from zero.
        console.clear();
    }
    Object* zone(int c) { return game->selectZone[static_cast<std::size_t>(c)].get(); }
    /// Puts pieces straight into a column list (for setting up a position), bottom first.
    void fill(int c, const std::string& owners) {
        // The pieces are named like the game's own clones, since the name tells whose piece it is:
        // the winner is logged as candy_bop or candy_com. They need a SpriteRenderer because the
        // highlight of a winning line sets an effect on it. Nothing falls or moves here; the
        // pieces only enter the list.
        for (char o : owners) {
            Object* piece = Object::create(o == 'P' ? "candy_bop(Clone)" : "candy_com(Clone)");
            piece->addComponent<engine::SpriteRenderer>();
            game->allCol[static_cast<std::size_t>(c)]->push_back(piece->handle());
        }
        // A column filled here has had no click that would close it, so its zone is put on the
        // list of used-up ones by hand, as for a column filled in play.
        if (game->allCol[static_cast<std::size_t>(c)]->size() == kRows)
            game->clickedAlready.push_back(zone(c)->handle());
    }
    // An empty handle counts as not negative, so a piece that is gone fails the check and does not
    // crash the test.
    static bool negative(const ConnectGame::Piece& p) {
        return p && p->getComponent<engine::SpriteRenderer>()->effects.negative;
    }

    ConnectGame* game = nullptr;
};

TEST_F(ConnectGameTest, FourStackedByTheChildWin) {
    fill(2, "PPP");
    game->placeThePlayerCandy(zone(2), MouseEventType::CLICK);
    // The turn is closed within the call, before any frame has run, so a second click cannot slip
    // in.
    EXPECT_FALSE(game->canClick);
    // The line is found 0.3 s after the click, so 0.4 s is just past it and still well before the
    // highlight at 1.3 s.
    runtime->stepSeconds(0.4f);
    EXPECT_TRUE(console.contains("win: candy_bop"));
    EXPECT_TRUE(console.contains("good outro"));
    ASSERT_EQ(game->winCandies.size(), 4u);
    EXPECT_FALSE(negative(game->winCandies[3])) << "the highlight comes a second later";
    // Brings the clock to 1.45 s, after the highlight but before the game ends at 2.3 s. The next
    // wait brings it to 2.5 s.
    runtime->stepSeconds(1.05f);
    for (const auto& p : game->winCandies) EXPECT_TRUE(negative(p));
    EXPECT_FALSE(game->isGameDead());
    // die(1) leaves the scene: the game is not touched after it.
    runtime->stepSeconds(1.05f);
    EXPECT_EQ(outro(), "c1o1g.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
}

TEST_F(ConnectGameTest, TheComputersFourLose) {
    fill(0, "CCC");
    fill(3, "P");
    game->allCol[0]->push_back(game->currentComputerCandy);  // the computer's glide has ended on col0
    // Called directly so that the computer's choice of column plays no part. The winning line is
    // found inside this call, hence the checks without a step.
    game->dropItComp();
    EXPECT_TRUE(console.contains("win: checkCol candy_com"));
    EXPECT_TRUE(console.contains("bad outro"));
    runtime->stepSeconds(1.05f);
    // The end comes in two waits of a second each, effects first and then the exit. At 1.05 s the
    // game must still be alive; at 2.1 s the movie has been asked for.
    EXPECT_FALSE(game->isGameDead());
    runtime->stepSeconds(1.05f);
    EXPECT_EQ(outro(), "c1o1b.mp4");
}

TEST_F(ConnectGameTest, AFullBoardWithoutALineLoses) {
    // Each string is a column from the bottom up. The bottom row reads C P C P P P and the fourth
    // C C C P P C, so the longest lines there are three; columns and diagonals stop at three as
    // well. A changed letter can easily make a four and turn this into another test.
    const char* columns[kColumns] = {"CPPCC", "PCCCP", "CCPCC", "PPCPC", "PCPPP", "PCCCP"};
    for (int c = 0; c < kColumns; ++c) fill(c, columns[c]);
    // No move is made: the full board is noticed by the game's frame update, so one step is
    // enough.
    runtime->step();
    EXPECT_EQ(console.count(engine::LogType::Log, "END GAME GRID IS FULL"), 1);
    EXPECT_TRUE(game->isEnd);
    runtime->stepSeconds(2.1f);
    EXPECT_EQ(outro(), "c1o1b.mp4");
    // The board stays full through all the frames of the wait, yet the end must not be started
    // again by each of them.
    EXPECT_EQ(console.count(engine::LogType::Log, "END GAME GRID IS FULL"), 1) << "the end starts once";
}

TEST_F(ConnectGameTest, FourOnTheLastFreeCellWin) {
    // Every cell taken but the top of column 5, where the child's piece makes four in a column.
    const char* columns[kColumns] = {"CPPCC", "PCCCP", "CCPCC", "PPCPC", "PCPPC", "CPPP"};
    for (int c = 0; c < kColumns; ++c) fill(c, columns[c]);
    game->placeThePlayerCandy(zone(5), MouseEventType::CLICK);
    // Covers the whole end at 2.3 s. The last piece wins and fills the board at once, and the win
    // has to take precedence over the full board.
    runtime->stepSeconds(3.f);
    EXPECT_TRUE(console.contains("good outro"));
    EXPECT_EQ(console.count(engine::LogType::Log, "END GAME GRID IS FULL"), 0);
    EXPECT_EQ(outro(), "c1o1g.mp4");
}

TEST_F(ConnectGameTest, TheCloseButtonDuringTheEndEffectsLeavesTheChapterOnTheIntro) {
    // The chapter screen comes behind the real loading screen, which takes a while to cover.
    KavoUtils::Interface::Navigation::Navigator::getInstance()
        .setLoadingScreenTemplate<KavoUtils::Interface::LoadingScreen>(
            KavoUtils::Interface::LoadingScreen::createTemplate());
    fill(2, "PPP");
    game->placeThePlayerCandy(zone(2), MouseEventType::CLICK);
    // Stops 0.1 s before the exit falls due, so the close button gets in while that exit is still
    // pending.
    runtime->stepSeconds(2.2f);  // the line is found at 0.3 s, the effects at 1.3 s, die(1) at 2.3 s
    ASSERT_TRUE(console.contains("good outro"));
    Object* close = Object::find("close");
    ASSERT_NE(close, nullptr);
    close->getComponent<KavoUtils::Interface::GameCloseButton>()->doExit();
    runtime->stepSeconds(2.f);  // die(1) falls due while the chapter screen is loading
    using KavoUtils::Interface::InterfacePlayList::ActionList;
    // openChapterAtGame() put the chapter on entry 1, the game. Leaving by the close button must
    // step it back to entry 0, the intro, so the child can start again from there.
    EXPECT_EQ(ActionList::currentChapter()->getActionAt(ActionList::currentChapter()->currentIndex)->target,
              "cap1gameintro1");
    EXPECT_EQ(outro(), "") << "no outro after the child has left";
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
}

TEST_F(ConnectGameTest, AnEndWhileTheGameIsStillBeingUncoveredWaitsAndThenPlaysTheOutro) {
    auto& navigator = KavoUtils::Interface::Navigation::Navigator::getInstance();
    navigator.setLoadingScreenTemplate<KavoUtils::Interface::LoadingScreen>(
        KavoUtils::Interface::LoadingScreen::createTemplate());
    // Leaves the game that SetUp loaded, so that the navigator can open it again behind a loading
    // screen. The game member points into the scene left here, which is why the new game is looked
    // up by name below.
    SceneManager::loadScene("Interface_Capitol");
    runtime->stepFrames(2);
    ASSERT_TRUE(navigator.LoadLevel("cap1game1"));
    // Stops in the first frame in which the game scene is active, when the cover is still up;
    // waiting longer would miss the case.
    for (int i = 0; i < 600 && SceneManager::activeSceneName() != "cap1game1"; ++i) runtime->step();
    ASSERT_TRUE(navigator.isLoading()) << "the loading screen still covers the game";
    Object::find("ConnectGame")->getComponent<ConnectGame>()->die(1);
    runtime->stepSeconds(4.f);
    EXPECT_EQ(outro(), "c1o1g.mp4");
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    // Asking the navigator for another scene during a load would log this warning, so none may
    // appear: the exit has to be held back until the load is over.
    EXPECT_EQ(console.count(engine::LogType::Warning, "is already loading"), 0);
}

TEST_F(ConnectGameTest, ClicksOutOfTurnOrOnFullColumnsAreIgnored) {
    // Five pieces fill a column. The ignored clicks come first, because canClick stays true until
    // a move is accepted and so shows that they had no effect.
    fill(4, "PCPCP");
    game->placeThePlayerCandy(zone(4), MouseEventType::CLICK);
    EXPECT_TRUE(game->canClick) << "a full column";
    game->placeThePlayerCandy(zone(1), MouseEventType::DOWN);
    EXPECT_TRUE(game->canClick) << "only clicks move";
    game->placeThePlayerCandy(zone(1), MouseEventType::CLICK);
    EXPECT_FALSE(game->canClick);
    game->placeThePlayerCandy(zone(2), MouseEventType::CLICK);
    // The column list has the piece as soon as the click is handled; the fall on screen comes
    // later.
    EXPECT_EQ(game->col1.size(), 1u);
    EXPECT_TRUE(game->col2.empty()) << "the computer's turn";
}

TEST_F(ConnectGameTest, OneExchangeOfMoves) {
    game->placeThePlayerCandy(zone(0), MouseEventType::CLICK);
    runtime->stepSeconds(0.4f);
    ASSERT_EQ(game->playerPlacedCandy.size(), 1u);
    EXPECT_NEAR(game->lastPosX, zone(0)->transform().position().x, 1e-3);
    // The clock is now at 2.3 s: the computer's piece is in its column, but the turn is not yet
    // back. The next wait goes to 3.9 s, past the full exchange of 3.6 s.
    runtime->stepSeconds(1.5f + 0.4f);
    int pieces = 0;
    for (auto* column : game->allCol) pieces += static_cast<int>(column->size());
    EXPECT_EQ(pieces, 2) << "the computer answered";
    EXPECT_FALSE(game->canClick);
    runtime->stepSeconds(1.6f);
    EXPECT_TRUE(game->canClick);
    EXPECT_TRUE(negative(game->currentComputerCandy)) << "the computer waits with its effect on";
    // The child's piece fell to the bottom of column 0.
    Object* piece = game->playerPlacedCandy[0].get();
    ASSERT_NE(piece, nullptr);
    // The list alone would not show that the piece really fell, so its place on screen is checked
    // too: low on the board and under its own zone.
    EXPECT_LT(piece->transform().position().y, -2.5f);
    EXPECT_NEAR(piece->transform().position().x, zone(0)->transform().position().x, 0.1f);
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
}

}  // namespace

namespace {

// Beside the board the child sees how near four their longest line is, drawn anew as it grows.
TEST_F(ConnectGameTest, TheChildsLongestLineCountsOnScreenTowardsFour) {
    auto* progress = Object::find("GameProgress")->getComponent<KavoUtils::GameUtil::GameProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->text(), "0 / 4");
    const std::string before = dataRoot.str() + "/before.png", after = dataRoot.str() + "/after.png";
    runtime->stepFrames(2);
    ASSERT_TRUE(runtime->screenshot(before));

    // The computer's piece at the bottom cuts the column off, so C P P and the new P count as
    // three, not four, and the game goes on.
    fill(2, "CPP");
    game->placeThePlayerCandy(zone(2), MouseEventType::CLICK);
    runtime->stepSeconds(0.4f);
    EXPECT_EQ(progress->text(), "3 / 4") << "three stacked over the computer's piece";
    runtime->stepSeconds(0.6f);
    ASSERT_TRUE(runtime->screenshot(after));

    const kavotest::Image a = kavotest::readPng(before), b = kavotest::readPng(after);
    ASSERT_FALSE(a.empty() || b.empty());
    int changed = 0, white = 0;
    // Samples a square of 0.8 units where the number stands, about 16 by 16 points. Twenty changed
    // points are enough to prove a redraw without fixing the shape of the digits.
    for (float x = -8.1f; x < -7.3f; x += 0.05f)
        for (float y = 2.2f; y < 3.0f; y += 0.05f) {
            changed += kavotest::channelDistance(a.rgbAtWorld({x, y}), b.rgbAtWorld({x, y})) > 60;
            white += kavotest::channelDistance(b.rgbAtWorld({x, y}), 0xffffff) < 30;
        }
    EXPECT_GT(changed, 20) << "the count is redrawn";
    EXPECT_GT(white, 20) << "the count is drawn in white";
    EXPECT_LE(kavotest::channelDistance(b.rgbAtWorld({-8.75f, 2.6f + 0.38f}), 0xff5a8a), 24)
        << "the child's piece beside the count";
    EXPECT_EQ(errors(), 0);
}

TEST_F(ConnectGameTest, WaitingPiecesAreDrawnTheComputersInNegative) {
    const std::string path = dataRoot.str() + "/connect.png";
    runtime->stepFrames(2);
    ASSERT_TRUE(runtime->screenshot(path));
    const kavotest::Image image = kavotest::readPng(path);
    ASSERT_FALSE(image.empty());
    auto pixelAt = [&](engine::Vec2 world) { return image.rgbAtWorld(world); };
    // Just inside each piece's rim, clear of the pattern in its middle.
    EXPECT_LE(kavotest::channelDistance(pixelAt({8.65f, 4.46f + 0.55f}), 0xff5a8a), 24)
        << "the child's piece as drawn";
    // An inverted channel is 0xff minus the drawn one, so 0xc05800 answers to a piece drawn in
    // 0x3fa7ff.
    EXPECT_LE(kavotest::channelDistance(pixelAt({-8.65f, 4.46f + 0.55f}), 0xc05800), 24)
        << "the computer's piece inverted";
    EXPECT_LE(kavotest::channelDistance(pixelAt({0, 5.2f}), 0x8fd3f4), 24)
        << "the jungle sky above the board";
}

}  // namespace

namespace {

TEST_F(ConnectGameTest, RandomClicksOverTheBoardPlayWithoutErrors) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-5.5f, 5.5f), y(-4.f, 4.5f);
    for (int i = 0; i < 60; ++i) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        // The release is seen in the first frame of this wait. Clicks that fall in the computer's
        // turn are ignored, so many of the 60 do nothing.
        runtime->stepSeconds(0.25f);
        // The scene has taken the game object with it, so the loop must stop and the game pointer
        // is left alone from here on.
        if (SceneManager::activeSceneName() != "cap1game1") break;  // the game ended
    }
    if (SceneManager::activeSceneName() == "cap1game1") {
        // 15 s hold four exchanges of 3.6 s: the clicks reached the zones through the pointer.
        const int placed = static_cast<int>(game->playerPlacedCandy.size());
        // Three instead of four leaves room for clicks that miss the zones or come too early.
        EXPECT_GE(placed, 3);
        int onBoard = 0;
        for (auto* column : game->allCol) {
            EXPECT_LE(column->size(), static_cast<std::size_t>(kRows));
            onBoard += static_cast<int>(column->size());
        }
        // Every child's piece was answered, give or take the move under way.
        EXPECT_GE(onBoard, 2 * placed - 1);
        // With three pieces placed by the child, the columns may hold five to seven in all.
        EXPECT_LE(onBoard, 2 * placed + 1);
    } else {
        EXPECT_FALSE(outro().empty()) << "a game that ended left its outro";
    }
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
    EXPECT_EQ(console.count(engine::LogType::Exception, ""), 0);
}

}  // namespace
