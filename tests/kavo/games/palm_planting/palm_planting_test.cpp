// The palm planting scene played headless: the instruction said colour first and number second
// before anything takes a press, planting and taking trees away on the asked row with its
// counter, wrong rows and wrong counts, the end of the game either way, and random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/palm_planting/PalmTrees.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::PalmTrees;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Sound::SoundManager;

namespace {

// Each test gets a freshly loaded scene from SetUp and then drives it as a child would, by pointer
// presses and runtime steps, reading the result from the game component's fields, the log and the
// sounds. Time moves only when a test steps the runtime, so the waits in the tests are exact
// amounts of engine time.
class PalmPlantingTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The scene name registered here is the one passed to loadScene below, so the registration
        // has to come first.
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap1game4", "palm_planting"));
        openChapterAtGame(1, "cap1game4", "cap1gameintro4");
        SceneManager::loadScene("cap1game4");
        Object* host = nullptr;
        // The search runs up to ten times with one step between tries. Because the step sits in
        // the loop's increment, it also runs once after the try that finds the host, before the
        // condition ends the loop.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("PalmTrees");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<PalmTrees>();
        // The raw pointer above says nothing once the scene is gone. Tests that may outlive the
        // scene check this handle before they touch game.
        alive = game->handle<PalmTrees>();
        runtime->step();
    }

    /// Steps until the instruction has been said (at most `seconds`).
    bool waitUntilSaid(double seconds = 6) {
        // The deadline is in engine time, which moves on with the steps in the loop, so a slow
        // machine does not shorten the wait.
        const double until = engine::Time::time() + seconds;
        while (!game->canClick && engine::Time::time() < until) runtime->step();
        // A timeout comes back as false instead of failing here, so that the caller's ASSERT_TRUE
        // can stop the test itself.
        return game->canClick;
    }
    /// A press and release on the object, as a child's mouse gives it.
    void press(Object* o, engine::Vec2 offset = {0, 0}) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(o, nullptr);
        const engine::Vec3 p = o->transform().position();
        // Input takes screen positions, so the world point goes through the main camera. The
        // object's z is dropped.
        engine::Input::injectMousePosition(
            engine::Camera::main()->worldToScreen({p.x + offset.x, p.y + offset.y}));
        // Button down and button up each get a step of their own, so the game sees them in
        // different frames. One press therefore costs two frames, which counts in the tests that
        // measure time.
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    // Row and spot both count from 0, and nothing here checks their range, so callers stay below
    // kRows and kSpots.
    Object* spot(int row, int s) {
        return (*game->allCol[static_cast<std::size_t>(row)])[static_cast<std::size_t>(s)].get();
    }
    // Trees are indexed like the spots: tree(row, s) is the one that grows on spot(row, s).
    Object* tree(int row, int s) {
        return (*game->allTree[static_cast<std::size_t>(row)])[static_cast<std::size_t>(s)].get();
    }
    Object* counter(int row) { return game->numbers[static_cast<std::size_t>(row)].get(); }
    Object* checkButton(int row) { return game->checkBtns[static_cast<std::size_t>(row)].get(); }
    // The counter's pictures are indexed from 0 and start at one tree, so picture 2 reads as 3. An
    // empty row has no picture and cannot be read this way.
    int shown(int row) {
        return static_cast<int>(
                   counter(row)->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex()) +
               1;
    }
    int lives() { return game->lifeHUD->_currentLifes; }
    // The row after the asked one, wrapping at the end: with five rows, asked row 4 gives row 0.
    // It differs from colNr in every case, and it changes whenever a new instruction changes
    // colNr.
    int otherRow() { return (game->colNr + 1) % kRows; }
    /// Says the instruction, takes the tool and plants the asked number of trees.
    void plantAsked() {
        ASSERT_TRUE(waitUntilSaid());
        // Pressing the tool toggles it, so a tool already in hand must be left alone or it would
        // be put back.
        if (!game->isSelected) press(game->palmTreeBtn.get());
        // treeNr is one less than the number spoken, hence the <=: treeNr 2 plants spots 0, 1 and
        // 2, three trees. The spots must be empty beforehand, since a press on a planted one takes
        // its tree away.
        for (int s = 0; s <= game->treeNr; ++s) press(spot(game->colNr, s));
    }
    // Names of the sounds now playing on the voice layer. Comparing the whole list with a single
    // name also proves that no second voice talks over it.
    std::vector<std::string> voicesPlaying() {
        std::vector<std::string> names;
        for (const auto& s : SoundManager::current()->getAudibleSoundsByLayer(SoundManager::VOICE))
            if (s->isPlaying()) names.push_back(s->Name());
        return names;
    }

    PalmTrees* game = nullptr;
    engine::Handle<PalmTrees> alive;
};

TEST_F(PalmPlantingTest, TheColourIsSaidThenTheNumberAndOnlyThenTheToolWorks) {
    // Both numbers are stored from 0 and logged from 1, so colNr 0 with treeNr 4 gives "coloana:
    // 1; nr copaci: 5".
    const std::string line =
        "coloana: " + std::to_string(game->colNr + 1) + "; nr copaci: " + std::to_string(game->treeNr + 1);
    EXPECT_EQ(logged(line), 1);
    const std::string colour = std::string("colour_") + kColourWords[static_cast<std::size_t>(game->colNr)];
    const std::string number = "number" + std::to_string(game->treeNr + 1);
    EXPECT_EQ(voicesPlaying(), std::vector<std::string>{colour});
    EXPECT_FALSE(game->canClick);

    // The tool ignores the child while the voice talks.
    press(game->palmTreeBtn.get());
    EXPECT_FALSE(game->isSelected);

    // The clip's own length sets the wait, so the test follows whatever length the spoken colour
    // has.
    const auto colourClip = game->allFirst[static_cast<std::size_t>(game->colNr)];
    ASSERT_GT(colourClip->Length(), 0.2f) << "the spoken colour was made";
    // Just past the end of the colour: late enough for the number to have started, early enough
    // for it to be still playing.
    runtime->stepSeconds(colourClip->Length() + 0.05f);
    EXPECT_EQ(voicesPlaying(), std::vector<std::string>{number}) << "the number follows the colour";
    EXPECT_FALSE(game->canClick);
    ASSERT_TRUE(waitUntilSaid());
    EXPECT_TRUE(voicesPlaying().empty());

    press(game->palmTreeBtn.get());
    EXPECT_TRUE(game->isSelected);
    EXPECT_TRUE(game->canClickOnPlace);
    EXPECT_TRUE(game->palmTreeBtn->findChild("outline")->activeSelf());
    // A second press puts the tool back and hides its outline.
    press(game->palmTreeBtn.get());
    EXPECT_FALSE(game->isSelected);
    EXPECT_FALSE(game->palmTreeBtn->findChild("outline")->activeSelf());
    // Without the tool the spots take nothing.
    press(spot(game->colNr, 0));
    EXPECT_EQ(game->placedTreesCol(game->colNr), 0);

    // The replay button says it all again, and the tool waits for it once more.
    press(game->soundReplayBtn.get());
    // Replaying closes the game to presses again, so canClick drops back to false until both words
    // have been said.
    EXPECT_FALSE(game->canClick);
    EXPECT_EQ(voicesPlaying(), std::vector<std::string>{colour});
    ASSERT_TRUE(waitUntilSaid());
    EXPECT_EQ(errors(), 0);
}

// One row of the table: a sequence of presses and the number of trees that must stand afterwards.
struct PlantCase {
    const char* name;
    std::vector<int> presses;  // spots of the asked row, in order; a planted one is taken away
    // Equals the number of spots pressed an odd number of times, since each second press undoes
    // the one before.
    int trees;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const PlantCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the table parameter to the scene fixture. SetUp runs for each case, so no trees carry over
// from one to the next.
class PalmPlantingRowTest : public PalmPlantingTest, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(PalmPlantingRowTest, TheCounterFollowsTheTreesOnTheRow) {
    const PlantCase c = GetParam();
    ASSERT_TRUE(waitUntilSaid());
    press(game->palmTreeBtn.get());
    const int row = game->colNr;
    // The test's own model of the row, kept beside the game's. It holds the spots that should have
    // a tree.
    std::set<int> planted;
    for (int s : c.presses) {
        press(spot(row, s));
        // erase returns 0 when the spot was not in the set, and then the press counts as planting.
        // For presses 4, 2, 0, 2 the set ends as 0 and 4, two trees.
        if (!planted.erase(s)) planted.insert(s);
    }
    runtime->stepSeconds(0.6f);  // the trees have grown or shrunk
    EXPECT_EQ(game->placedTreesCol(row), c.trees);
    EXPECT_EQ(static_cast<int>(game->placedTrees(row).size()), c.trees);
    // The counter and the check button come and go together: both are out while the row has a tree
    // and hidden when the last one is taken away.
    EXPECT_EQ(counter(row)->activeSelf(), c.trees > 0);
    EXPECT_EQ(checkButton(row)->activeSelf(), c.trees > 0);
    if (c.trees > 0) {
        EXPECT_EQ(shown(row), c.trees);
    }
    for (int s = 0; s < kSpots; ++s) {
        // A grown tree has the scale listed for its spot, and a tree taken away has shrunk to 0,
        // so both animations must have finished by now.
        const float expected = planted.count(s) ? kTreeScale[static_cast<std::size_t>(s)] : 0.f;
        EXPECT_NEAR(tree(row, s)->transform().localScale().x, expected, 1e-3) << "spot " << s;
    }
    EXPECT_EQ(lives(), 3) << "the asked row costs nothing";
    EXPECT_EQ(errors(), 0);
}

// The lambda turns each case's name into the test's suffix. GoogleTest wants these names unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Presses, PalmPlantingRowTest,
    ::testing::Values(PlantCase{"One", {0}, 1}, PlantCase{"ThreeFromTheFront", {0, 1, 2}, 3},
                      PlantCase{"OnlyTreeTakenAway", {3, 3}, 0},
                      PlantCase{"OneOfThreeTakenAway", {4, 2, 0, 2}, 2},
                      PlantCase{"AllFive", {0, 1, 2, 3, 4}, 5},
                      PlantCase{"AllFiveThenAllAway", {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The penalty is remembered for each spot and not for the row: pressing spot 1 twice costs one
// life, and spot 2 of the same row costs another.
TEST_F(PalmPlantingTest, ASpotOfAnotherRowCostsOneLifeOnlyOnce) {
    ASSERT_TRUE(waitUntilSaid());
    press(game->palmTreeBtn.get());
    const int wrong = otherRow();
    press(spot(wrong, 1));
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(logged("bad column"), 1);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_FALSE(tree(wrong, 1)->activeSelf()) << "nothing grows on a wrong row";
    EXPECT_FALSE(counter(wrong)->activeSelf());
    press(spot(wrong, 1));
    EXPECT_EQ(lives(), 2) << "the same wrong spot again costs nothing more";
    EXPECT_EQ(logged("bad column"), 1);
    // Takes the second of three lives, so the game must still be running afterwards.
    press(spot(wrong, 2));
    EXPECT_EQ(lives(), 1) << "another wrong spot does";
    EXPECT_FALSE(game->isGameDead());
    EXPECT_EQ(errors(), 0);
}

TEST_F(PalmPlantingTest, AWrongCountCostsALifeAndTheCheckWaitsForTheNextTree) {
    ASSERT_TRUE(waitUntilSaid());
    press(game->palmTreeBtn.get());
    const int row = game->colNr;
    // One tree too many (or, asked for five, one too few).
    const int trees = game->treeNr == 4 ? 4 : game->treeNr + 2;
    for (int s = 0; s < trees; ++s) press(spot(row, s));
    press(checkButton(row));
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(logged("ok"), 0);
    EXPECT_EQ(game->progress->text(), "0 / 5");
    press(checkButton(row));
    EXPECT_EQ(lives(), 2) << "a second check before any tree changes costs nothing";

    // Back to the asked count: the check is right.
    press(spot(row, trees < game->treeNr + 1 ? 4 : trees - 1));
    // A single press has put the count right in either direction. Asked for five with four
    // standing, spot 4 gets the fifth; asked for two with three standing, spot 2 loses its tree.
    ASSERT_EQ(game->placedTreesCol(row), game->treeNr + 1);
    press(checkButton(row));
    EXPECT_EQ(logged("ok"), 1);
    EXPECT_EQ(game->progress->text(), "1 / 5");
    EXPECT_EQ(lives(), 2);
    // A right check hides its own button and closes the game to presses until the next instruction
    // has been said.
    EXPECT_FALSE(checkButton(row)->activeSelf());
    EXPECT_FALSE(game->canClick);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PalmPlantingTest, AFinishedRowKeepsItsTreesAndTheNextInstructionAsksAnother) {
    plantAsked();
    // Copied before the check is pressed, because the next instruction overwrites colNr and
    // treeNr.
    const int row = game->colNr, trees = game->treeNr + 1;
    press(checkButton(row));
    ASSERT_EQ(logged("ok"), 1);
    // The next instruction comes 1.5 s later; meanwhile nothing takes a press.
    runtime->stepSeconds(1.0f);
    press(spot(row, 4));
    EXPECT_EQ(game->placedTreesCol(row), trees);
    // Together with the 1.0 s above this passes the 1.5 s pause, so the new instruction has begun.
    runtime->stepSeconds(0.6f);
    EXPECT_EQ(game->rounds, 1);
    EXPECT_NE(game->colNr, row) << "every instruction is on another row";
    EXPECT_FALSE(game->isSelected);
    ASSERT_TRUE(waitUntilSaid());
    // The new round dropped the tool, so it is taken again. Otherwise the presses below would be
    // ignored for lack of a tool and would prove nothing about the finished row.
    press(game->palmTreeBtn.get());
    // The finished row no longer reacts, not even on its empty spots, and costs nothing.
    for (int s = 0; s < kSpots; ++s) press(spot(row, s));
    EXPECT_EQ(game->placedTreesCol(row), trees);
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PalmPlantingTest, TheFifthRightCheckWinsAtOnce) {
    std::set<int> rows;
    // One round for each row. The set of asked rows must end with five members, which shows that
    // no row was asked twice.
    for (int round = 0; round < kRows; ++round) {
        plantAsked();
        rows.insert(game->colNr);
        EXPECT_EQ(game->progress->text(), std::to_string(round) + " / 5") << "planting is not yet a success";
        press(checkButton(game->colNr));
        EXPECT_EQ(game->progress->text(), std::to_string(round + 1) + " / 5");
        // Between rounds 1.6 s covers the 1.5 s pause before the next instruction. After the last
        // check there is no next round to wait for.
        if (round < kRows - 1) {
            runtime->stepSeconds(1.6f);
            EXPECT_FALSE(game->isGameDead());
        }
    }
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(logged("ok"), 5);
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(outro(), "c1o4g.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PalmPlantingTest, TheLastLifeEndsTheGameAtOnce) {
    ASSERT_TRUE(waitUntilSaid());
    press(game->palmTreeBtn.get());
    // Three wrong spots use up three lives. The last one logs "end game bad" in place of "bad
    // hit", so "bad hit" is counted twice.
    for (int s = 0; s < 3; ++s) press(spot(otherRow(), s));
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(outro(), "c1o4b.mp4");
    // The handle is tested first because otherRow() and spot() both read through game, which would
    // dangle once the scene is gone.
    if (alive) press(spot(otherRow(), 3));  // while the scene has not gone: nothing more happens
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0) << "no second end";
}

// Drawn mid-play: every row's spots in their colour, a palm grown on the asked row's nearest
// spot and none on another row's, and the ring round the tool while it is taken.
TEST_F(PalmPlantingTest, TheBeachAsDrawn) {
    ASSERT_TRUE(waitUntilSaid());
    press(game->palmTreeBtn.get());
    const int row = game->colNr;
    press(spot(row, 0));
    runtime->stepSeconds(0.7f);
    const std::string path = dataRoot.str() + "/palm_planting.png";
    ASSERT_TRUE(runtime->screenshot(path));
    const kavotest::Image image = kavotest::readPng(path);
    ASSERT_FALSE(image.empty());
    // Distance between the drawn colour at a world position and the wanted one. Small limits leave
    // room for smoothed edges and blending.
    auto near = [&](engine::Vec2 at, unsigned colour) {
        return kavotest::channelDistance(image.rgbAtWorld(at), colour);
    };
    // Indexed by row, in the order of the rows' colours.
    constexpr unsigned ring[kRows] = {0xff8fc8, 0x5cc95c, 0xff9f3a, 0x4aa8ff, 0xef4f4f};
    for (int r = 0; r < kRows; ++r) {
        const engine::Vec3 p = spot(r, 0)->transform().position();
        EXPECT_LE(near({p.x + 0.9f, p.y - 0.1f}, ring[r]), 24) << "row " << r << "'s colour";
    }
    // Leaves: count the pixels of the palm's greens above a spot.
    auto leaves = [&](int r) {
        const engine::Vec3 p = spot(r, 0)->transform().position();
        int n = 0;
        // Samples a grid of about 17 by 11 points, 0.1 apart, between 1 and 2 units above the
        // spot. A point counts if it is within 12 of either green.
        for (float dx = -0.8f; dx <= 0.8f; dx += 0.1f)
            for (float dy = 1.0f; dy <= 2.0f; dy += 0.1f)
                if (std::min(near({p.x + dx, p.y + dy}, 0x45b955), near({p.x + dx, p.y + dy}, 0x2f9a3f)) <=
                    12)
                    ++n;
        return n;
    };
    // Takes the row after the asked one but passes over row 1, whose own colour 0x5cc95c is a
    // green too. Asked row 0 gives row 2, row 3 gives row 4, and row 4 gives row 0.
    const int empty = (row + 1) % kRows == 1 ? (row + 2) % kRows : (row + 1) % kRows;
    EXPECT_GT(leaves(row), 20) << "a palm on the planted spot";
    EXPECT_EQ(leaves(empty), 0) << "none on a spot of another row";
    const engine::Vec3 tool = game->palmTreeBtn->transform().position();
    EXPECT_LE(near({tool.x + 0.58f, tool.y + 0.58f}, 0xffd23c), 24) << "the golden ring round the taken tool";
}

TEST_F(PalmPlantingTest, RandomPressesPlayWithoutErrors) {
    // Enough lives for wrong presses not to end the run early.
    game->lifeHUD->_currentLifes = 100;
    // A fixed seed gives the same presses in each run, so a failure can be repeated.
    std::mt19937 rng(3);
    // Everything but the close button, and now and then the tool.
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 3.4f);
    for (int n = 0; n < 120 && SceneManager::activeSceneName() == "cap1game4"; ++n) {
        // Every fifteenth round toggles the tool, so the run has stretches with it and stretches
        // without it. The handle guards the read through game.
        if (n % 15 == 0 && alive) press(game->palmTreeBtn.get());
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.1f);
    }
    EXPECT_GT(logged("bad column"), 0) << "the presses reached the spots";
    if (alive) {
        // Each life lost logs one "bad hit", so the two sum to the starting 100. 97 lives left,
        // for instance, needs three hits.
        EXPECT_EQ(lives() + logged("bad hit"), 100);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
