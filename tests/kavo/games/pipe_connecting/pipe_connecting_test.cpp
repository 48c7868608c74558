// The pipe puzzle played headless: the shapes dealt at the start, a click turning a cell to its
// next shape, the water filling the pipes joined to the entry, the goal reached, and a board
// whose openings lead back into the chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/pipe_connecting/Pipe.h"
#include "kavo/games/pipe_connecting/PipeGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::PipeConnecting;
using engine::Object;
using engine::SceneManager;
using KavoUtils::GameUtil::GridPoint;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Visual::ObjectSequence;

namespace {

// Shapes: 0 left-right, 1 up-down, 2 left-up, 3 up-right, 4 right-down, 5 down-left. The water
// enters on the left of row 2; the goal is on the right of row 1.
constexpr int LR = 0, UD = 1, LU = 2, RD = 4;

class PipeConnectingTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap1game5", "pipe_connecting"));
        openChapterAtGame(1, "cap1game5", "cap1gameintro5");
        SceneManager::loadScene("cap1game5");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("PipeGame");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<PipeGame>();
        runtime->step();
        ASSERT_EQ(game->allPipeParents.size(), 35u);
    }
    ObjectSequence* cell(int r, int c) {
        return game->grid->getChild(GridPoint{r, c})->getComponent<ObjectSequence>();
    }
    void setShape(int r, int c, int shape) { cell(r, c)->setCurrentChildIndex(shape); }
    bool full(int r, int c) {
        ObjectSequence* s = cell(r, c);
        Pipe* pipe = PipeGame::currentPipe(s);
        return pipe->object().getComponent<engine::SpriteRenderer>()->sprite ==
               game->fullSprites[s->CurrentChildIndex()];
    }
    /// Row 2 straight from the entry to column 5, then up into row 1 at column 6 and out to the goal.
    void layPath(int lastShape) {
        for (int c = 0; c < 6; ++c) setShape(2, c, LR);
        setShape(2, 6, LU);
        setShape(1, 6, lastShape);
    }
    void click(int r, int c) {
        const engine::Vec3 p = cell(r, c)->object().transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x + 0.3f, p.y + 0.2f}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    int fullCount() {
        int n = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 7; ++c) n += full(r, c) ? 1 : 0;
        return n;
    }

    PipeGame* game = nullptr;
};

TEST_F(PipeConnectingTest, TheDealtShapesNeverRepeatAndAClickTurnsACellOn) {
    int previous = -1;
    for (const auto& h : game->allPipeParents) {
        const int shape = static_cast<int>(h->CurrentChildIndex());
        EXPECT_GE(shape, 0);
        EXPECT_LT(shape, game->maxPipes) << "the last shape is only reached by turning";
        EXPECT_NE(shape, previous);
        previous = shape;
    }
    struct Turn {
        int from, to;
    };
    for (const Turn t : {Turn{0, 1}, Turn{3, 4}, Turn{5, 0}}) {
        setShape(4, 3, t.from);
        click(4, 3);
        EXPECT_EQ(cell(4, 3)->CurrentChildIndex(), static_cast<unsigned>(t.to)) << "from " << t.from;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(PipeConnectingTest, TheWaterFillsThePipesJoinedToTheEntryOnly) {
    // A start cell turned away from the entry fills nothing.
    layPath(LR);
    setShape(2, 0, UD);
    runtime->step();
    EXPECT_EQ(fullCount(), 0);

    // Joined up to one cell before the goal: those fill, nothing ends.
    setShape(2, 0, LR);
    runtime->stepFrames(2);
    for (int c = 0; c < 7; ++c) EXPECT_TRUE(full(2, c)) << "column " << c;
    EXPECT_FALSE(full(1, 6));
    EXPECT_EQ(fullCount(), 7);
    EXPECT_FALSE(game->gameEnded);

    // Turning a pipe in the middle empties every pipe after it.
    click(2, 3);
    runtime->step();
    EXPECT_EQ(cell(2, 3)->CurrentChildIndex(), static_cast<unsigned>(UD));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(full(2, c));
    for (int c = 3; c < 7; ++c) EXPECT_FALSE(full(2, c)) << "column " << c;
    EXPECT_EQ(errors(), 0);
}

TEST_F(PipeConnectingTest, ReachingTheGoalPlaysTheHeartsThenWins) {
    layPath(RD);
    runtime->step();
    EXPECT_TRUE(game->gameEnded);
    EXPECT_TRUE(full(1, 6));
    EXPECT_FALSE(game->canClick);
    ASSERT_TRUE(game->hearts);
    EXPECT_TRUE(game->hearts->object().activeSelf());
    click(3, 3);  // ignored now
    EXPECT_NE(cell(3, 3)->CurrentChildIndex(), 6u);
    EXPECT_EQ(logged("end game good!"), 0) << "not before the hearts are over";
    for (int frame = 0; frame < 400 && logged("end game good!") == 0; ++frame) runtime->step();
    EXPECT_EQ(logged("end game good!"), 1);
    EXPECT_EQ(outro(), "c1o5g.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PipeConnectingTest, AChainLeadingBackIntoItselfStops) {
    setShape(2, 0, LR);
    setShape(2, 1, LR);
    // The second pipe's way out is moved onto the first pipe's way in.
    Pipe* second = PipeGame::currentPipe(cell(2, 1));
    Pipe* first = PipeGame::currentPipe(cell(2, 0));
    const engine::Vec3 firstIn = first->colliders[0]->object().transform().position();
    second->colliders[1]->object().transform().setPosition(firstIn);
    runtime->stepFrames(2);  // would never finish its frame without the stop
    first->inputIndex = 0;
    const std::vector<Pipe*> chain = game->getConnectedPipes(first);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0], first);
    EXPECT_EQ(chain[1], second);
    EXPECT_TRUE(full(2, 0));
    EXPECT_TRUE(full(2, 1));
    EXPECT_EQ(errors(), 0);
}

TEST_F(PipeConnectingTest, RandomClicksPlayWithoutErrors) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-8.f, 8.f), y(-5.f, 4.f);
    const auto shapes = [&] {
        std::vector<unsigned> all;
        for (const auto& h : game->allPipeParents) all.push_back(h ? h->CurrentChildIndex() : 99u);
        return all;
    };
    const std::vector<unsigned> before = shapes();
    for (int n = 0; n < 120 && SceneManager::activeSceneName() == "cap1game5"; ++n) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    if (SceneManager::activeSceneName() == "cap1game5") {
        EXPECT_NE(shapes(), before) << "clicks reached the cells";
    } else {
        EXPECT_EQ(outro(), "c1o5g.mp4") << "a board solved by chance is won";
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
