// The castle builder played headless: the panel's counts, drops on matching, partner and wrong
// cells, the held shape replaced by another pick, used-up shapes, the restart, the win over all
// castles, the loss of the last heart, and random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/castle_builder/CastleElement.h"
#include "kavo/games/castle_builder/CastleElementSelector.h"
#include "kavo/games/castle_builder/CastleLevel.h"
#include "kavo/games/castle_builder/CastleLevelManager.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::CastleBuilder;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;
using Type = CastleElement::ElementType;
using Cell = std::pair<int, int>;

namespace {

// The first castle, row by row: T . D D . T / R . P O . R / R F F 2 2 R / 3 3 3 3 3 3.
// Its panel lists the shapes in their order of first appearance.
enum Slot { Tri, Dome, Block, Window, Round, Flat, Double, Triple };

// Plays the castle builder in a running scene, frame by frame, and reads the outcome from the
// level's fields and the log. SetUp loads the scene and waits until a castle accepts presses. A
// test then picks a shape from the panel and drops it on a cell, both as injected mouse presses,
// so the game's own input path does the work. Finishing or restarting a castle replaces the level
// object, so level() is asked anew and waitForLevel() has to run before the next pick. The console
// keeps its messages across castles, so the log counts in a test add up.
class CastleBuilderTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap4game5", "castle_builder"));
        openChapterAtGame(4, "cap4game5", "cap4gameintro5");
        SceneManager::loadScene("cap4game5");
        // The step sits in the loop's increment, so the frame after the manager is found still
        // runs before the loop ends. The search gives up after ten frames and leaves the null for
        // the assertion below.
        for (int frame = 0; frame < 10 && !manager; ++frame, runtime->step())
            if (Object* o = Object::find("SCRIPT")) manager = o->getComponent<CastleLevelManager>();
        ASSERT_NE(manager, nullptr);
        waitForLevel();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use manager
        // and level() without checking them first.
        ASSERT_NE(level(), nullptr);
    }
    CastleLevel* level() { return manager->currentLevel.get(); }
    // Returns without a step if the castle is ready already, and gives up silently after 600
    // frames, so callers check what they need afterwards. An empty shape list means the castle is
    // not set up yet, and canClick stays false during the celebration.
    void waitForLevel() {
        for (int frame = 0; frame < 600; ++frame, runtime->step()) {
            CastleLevel* l = level();
            if (l && !l->neededElements.empty() && manager->canClick &&
                !KavoUtils::Interface::Navigation::Navigator::getInstance().isLoading())
                return;
        }
    }
    // Looks the cell up through the grid on each call, because a restart or a new castle brings
    // other objects. Null means that there is no grid, no object at that place or no CastleElement
    // on it.
    CastleElement* cell(int r, int c) {
        auto* grid = level()->object().getComponentInChildren<KavoUtils::GameUtil::GridRep>();
        Object* o = grid ? grid->getChild({r, c}).get() : nullptr;
        return o ? o->getComponent<CastleElement>() : nullptr;
    }
    // Reads each grid position without a null check, so the blank places of a castle must carry a
    // CastleElement too, one that stays unfilled.
    std::set<Cell> filledCells() {
        std::set<Cell> out;
        auto* grid = level()->object().getComponentInChildren<KavoUtils::GameUtil::GridRep>();
        for (int r = 0; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                if (cell(r, c)->filled) out.insert({r, c});
        return out;
    }
    // One press takes three frames: the pointer arrives, the button goes down, the button comes
    // up. Each state gets a step of its own so that the game sees it; setting down and up within
    // one frame would hide the press.
    void press(engine::Vec3 at) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({at.x, at.y}));
        runtime->step();
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    Object* panelShape(int slot) {
        return &level()->selector->forme[static_cast<std::size_t>(slot)]->object();
    }
    // The number beside a shape is a sequence of pictures in which child n stands for the count n,
    // so the index of the child shown is the count.
    int shownCount(int slot) {
        return static_cast<int>(
            level()->selector->numbers[static_cast<std::size_t>(slot)]->CurrentChildIndex());
    }
    void pick(int slot) { press(panelShape(slot)->transform().position()); }
    void drop(int r, int c) { press(cell(r, c)->object().transform().position()); }
    int lives() { return manager->lifeHUD->_currentLifes; }
    /// Builds the castle on screen: every shape of the panel onto a free cell of its own type.
    void solveLevel() {
        // This pointer is read again after the last drop, when the loop checks the count once
        // more. That relies on the finished castle outliving the three frames of a press.
        CastleLevel* l = level();
        for (std::size_t slot = 0; slot < l->neededElements.size(); ++slot)
            while (l->neededElementCount[slot] > 0) {
                // Keeps the first free cell of the type in list order. The count drives the loop,
                // not the cells: two triples cover six cells, and after the first drop the three
                // cells it filled are passed over.
                CastleElement* free = nullptr;
                for (const auto& h : l->elements)
                    if (h->type == l->neededElements[slot] && !h->filled) free = free ? free : h.get();
                // In a helper this assertion leaves solveLevel() alone; the calling test goes on
                // and fails at its next check.
                ASSERT_NE(free, nullptr) << "slot " << slot;
                pick(static_cast<int>(slot));
                press(free->object().transform().position());
            }
    }
    // Counts whole messages, not parts of them, and hides the base fixture's function of the same
    // name, so calls in these tests land here.
    int logged(const std::string& text) {
        const auto all = console.messages();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.text == text; }));
    }
    int errors() {
        return console.count(engine::LogType::Error, "") + console.count(engine::LogType::Exception, "");
    }
    // Takes the request out of MovieConfig, so a second call finds nothing unless the game has
    // asked again.
    std::string outro() {
        auto request = MovieConfig::Consume();
        return request ? request->targetMovie : "";
    }

    // Belongs to the scene and is not cleared when the scene goes, so a test that ends the game
    // must not use it afterwards.
    CastleLevelManager* manager = nullptr;
};

TEST_F(CastleBuilderTest, ThePanelCountsShapesNotCells) {
    const std::vector<Type> types{Type::TRIANGLE,    Type::DOME,        Type::RECT,
                                  Type::PACMAN,      Type::RECT_CRICLE, Type::FLAT_TRIANGLE,
                                  Type::RECT_DOUBLE, Type::RECT_TRIPLE};
    // Two triangles, one dome over two cells, four blocks, one of each single, two triples.
    const std::vector<int> counts{2, 1, 4, 1, 1, 1, 1, 2};
    // The order counts as much as the content: the Slot names used by the other tests are indexes
    // into these lists.
    EXPECT_EQ(level()->neededElements, types);
    EXPECT_EQ(level()->neededElementCount, counts);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(shownCount(slot), counts[static_cast<std::size_t>(slot)]) << "slot " << slot;
        // The pictures of the shapes start at child 0 but their types at 1, hence the minus one.
        EXPECT_EQ(
            static_cast<int>(level()->selector->forme[static_cast<std::size_t>(slot)]->CurrentChildIndex()),
            static_cast<int>(types[static_cast<std::size_t>(slot)]) - 1);
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, ADropFillsItsCellsOrCostsALife) {
    struct Case {
        const char* what;
        int slot;
        Cell at;
        std::set<Cell> filled;
        int countAfter;
        int livesLost;
    };
    // Cells are row and column from the top left. The triple dropped on {3, 4} fills columns 3 to
    // 5, the group that cell belongs to, not three cells counted from the drop, and its count goes
    // from 2 to 1. A wrong drop fills nothing and leaves the count as it was.
    const std::vector<Case> cases{
        {"a dome on its right cell fills both", Dome, {0, 3}, {{0, 2}, {0, 3}}, 0, 0},
        {"a flat roof on its left cell fills both", Flat, {2, 1}, {{2, 1}, {2, 2}}, 0, 0},
        {"a double block fills its pair", Double, {2, 3}, {{2, 3}, {2, 4}}, 0, 0},
        {"a block on a double fills that cell alone", Block, {2, 4}, {{2, 4}}, 3, 0},
        {"a triple fills its own three only", Triple, {3, 4}, {{3, 3}, {3, 4}, {3, 5}}, 1, 0},
        {"a triangle on a block is wrong", Tri, {1, 0}, {}, 2, 1},
        {"a shape outside the castle is wrong", Round, {0, 1}, {}, 1, 1},
    };
    for (const Case& k : cases) {
        manager->Reset();
        waitForLevel();
        // Read after the reset in each case, so the loss is measured from whatever the case starts
        // with.
        const int before = lives();
        pick(k.slot);
        ASSERT_TRUE(level()->bigShape) << k.what;
        drop(k.at.first, k.at.second);
        runtime->step();
        EXPECT_EQ(filledCells(), k.filled) << k.what;
        EXPECT_EQ(level()->neededElementCount[static_cast<std::size_t>(k.slot)], k.countAfter) << k.what;
        EXPECT_EQ(shownCount(k.slot), k.countAfter) << k.what;
        EXPECT_EQ(before - lives(), k.livesLost) << k.what;
        EXPECT_FALSE(level()->bigShape) << k.what << ": the held shape is let go";
        EXPECT_FALSE(level()->currentSelected) << k.what;
        // Only a double block itself counts the doubles down, not a block dropped on one.
        EXPECT_EQ(level()->neededElementCount[Double], k.slot == Double ? 0 : 1) << k.what;
    }
    // The two wrong cases log one miss each; the five good drops add none.
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, PickingAnotherShapeReplacesTheHeldOne) {
    pick(Tri);
    // A handle, not a plain pointer: it turns false once its object is destroyed, which is how the
    // test sees the first shape go.
    const auto first = level()->bigShape;
    ASSERT_TRUE(first);
    Object* triangle = panelShape(Tri);
    pick(Block);
    EXPECT_FALSE(first) << "the first held shape is gone";
    ASSERT_TRUE(level()->bigShape);
    EXPECT_EQ(level()->bigShape->CurrentChildIndex(), static_cast<unsigned>(Type::RECT) - 1);
    EXPECT_EQ(level()->currentSelected.get(), panelShape(Block));
    // Giving up the first pick must also end its animation on the panel and put its scale back to
    // 1, or the triangle would stay enlarged or keep moving.
    EXPECT_FALSE(engine::Tweens::isTweening(*triangle));
    EXPECT_FLOAT_EQ(triangle->transform().localScale().x, 1.f);
    EXPECT_TRUE(engine::Tweens::isTweening(*panelShape(Block)));
    // The held shape goes where the pointer goes.
    const engine::Vec3 to = cell(3, 0)->object().transform().position();
    engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({to.x, to.y}));
    runtime->stepFrames(2);
    EXPECT_NEAR(level()->bigShape->object().transform().position().x, to.x, 0.05f);
    EXPECT_NEAR(level()->bigShape->object().transform().position().y, to.y, 0.05f);
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, AUsedUpShapeCannotBePicked) {
    pick(Dome);
    drop(0, 2);
    ASSERT_EQ(shownCount(Dome), 0);
    // The dome fills two cells but is logged as one addition.
    EXPECT_EQ(logged("ADDED"), 1);
    pick(Dome);
    EXPECT_FALSE(level()->bigShape);
    EXPECT_FALSE(level()->currentSelected);
    // With nothing held a drop on a free cell changes nothing.
    drop(1, 0);
    EXPECT_FALSE(cell(1, 0)->filled);
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, RestartRebuildsTheCastleBeingPlayed) {
    solveLevel();
    EXPECT_EQ(logged("levelDone!"), 1);
    EXPECT_FALSE(manager->canClick) << "no restart during the celebration";
    waitForLevel();
    ASSERT_EQ(manager->currentLevelIndex, 1);
    CastleLevel* second = level();
    // Copied before the first drop, since the drop lowers the counts and the restart destroys the
    // level that owns them.
    const std::vector<int> counts = second->neededElementCount;
    pick(0);
    const auto held = second->bigShape;
    // Slot 0 holds the shape that appears first in the castle, so it fits the top left cell.
    drop(0, 0);
    ASSERT_FALSE(filledCells().empty());
    // Leaves a shape in the hand on purpose, so that the restart has to clear it as well as the
    // filled cell.
    pick(2);
    press(Object::find("restartButton")->transform().position());
    runtime->step();
    waitForLevel();
    EXPECT_EQ(manager->progress->text(), "1 / 3") << "a restart keeps the castles finished";
    EXPECT_FALSE(held);
    // Compares addresses only; the old level is gone by now and must not be read through this
    // pointer.
    EXPECT_NE(level(), second);
    EXPECT_EQ(manager->currentLevelIndex, 1);
    EXPECT_EQ(level()->neededElementCount, counts);
    EXPECT_TRUE(filledCells().empty());
    EXPECT_FALSE(level()->bigShape) << "the shape held before the restart went with the castle";
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, BuildingEveryCastleWins) {
    ASSERT_TRUE(manager->progress);
    for (int castle = 0; castle < 3; ++castle) {
        ASSERT_EQ(manager->currentLevelIndex, castle);
        EXPECT_EQ(manager->progress->text(), std::to_string(castle) + " / 3");
        solveLevel();
        EXPECT_EQ(logged("levelDone!"), castle + 1);
        // The count rises with the last drop itself, while the end of the game waits for the
        // celebration.
        EXPECT_EQ(manager->progress->text(), std::to_string(castle + 1) + " / 3");
        EXPECT_EQ(logged("End game good!"), 0) << "not before the stars are over";
        if (castle < 2) waitForLevel();
    }
    // Waits for the message instead of a fixed time, with 600 frames as the limit.
    for (int frame = 0; frame < 600 && logged("End game good!") == 0; ++frame) runtime->step();
    EXPECT_EQ(logged("End game good!"), 1);
    EXPECT_EQ(outro(), "c4o5g.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, TheLastHeartLostLosesOnce) {
    // The loss may take the scene, and the game with it, in the frame of the last miss.
    const auto alive = manager->handle<CastleLevelManager>();
    for (int miss = 0; miss < 3; ++miss) {
        pick(Tri);
        drop(3, 0);
    }
    // Three misses give two "bad hit" messages, because the third one logs the end of the game in
    // its place.
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_TRUE(!alive || alive->isGameDead());
    EXPECT_EQ(outro(), "c4o5b.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(CastleBuilderTest, RandomPressesPlayWithoutErrors) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 5.f);
    // At three frames a press this is up to 450 frames. The scene name is checked before each
    // press because random misses can use up the hearts and leave the game.
    for (int n = 0; n < 150 && SceneManager::activeSceneName() == "cap4game5"; ++n)
        press({x(rng), y(rng), 0});
    EXPECT_LE(logged("end game bad"), 1);
    EXPECT_EQ(errors(), 0);
}

}  // namespace
