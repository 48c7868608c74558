// The paw tracks scene played headless: the wrong prints' looks and turns, the right print that
// glides the camera on one stage, wrong prints at any time, the swirls and the end either way,
// and random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/paw_tracks/BadPaws.h"
#include "kavo/games/paw_tracks/PawsGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::PawsGame;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Sound::SoundManager;

namespace {

// The scene is a line of stages that the camera glides along. Tests press prints through the
// pointer where the print is in view, and call goodClick and badClick directly where a press must
// land at an exact moment or on a print of another stage. As elsewhere, game is usable only while
// alive holds.
class PawTracksTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap3game4", "paw_tracks"));
        openChapterAtGame(3, "cap3game4", "cap3gameintro4");
        SceneManager::loadScene("cap3game4");
        Object* host = nullptr;
        // Up to ten tries; the increment's step also runs after the one that finds the host.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("PawsGame");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<PawsGame>();
        alive = game->handle<PawsGame>();
        runtime->step();
    }
    void press(Object* o) {
        ASSERT_NE(o, nullptr);
        const engine::Vec3 p = o->transform().position();
        // Uses the camera's position at this moment, so the aim stays right after the camera has
        // moved on to a later stage.
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    // The right prints are the holder's children in stage order. There are three, for stages 0 to
    // 2; the last stage has none to ask for.
    Object* rightPrint(int stage) { return game->goodPawHolder->child(static_cast<std::size_t>(stage)); }
    // Wrong prints are children of their stage's set, counted from 0.
    Object* wrongPrint(int stage, int n = 0) {
        return game->sets[static_cast<std::size_t>(stage)]->child(static_cast<std::size_t>(n));
    }
    engine::Vec3 cameraAt() { return game->myCamera->object().transform().position(); }
    float stageX(int stage) {
        return game->backgrounds[static_cast<std::size_t>(stage)]->transform().position().x;
    }
    int lives() { return game->lifeHUD->_currentLifes; }
    // Counts live copies of a prefab by the "(Clone)" suffix, among the scene's root objects only.
    // Objects already destroyed may still be listed, so they are left out.
    int copies(const std::string& name) {
        int n = 0;
        for (const auto& o : SceneManager::activeScene().roots())
            if (o->name() == name + "(Clone)" && !o->isDestroyed()) ++n;
        return n;
    }
    /// Finds stage `stage`'s right print and waits for the glide to end.
    void follow(int stage) {
        // The camera must already stand at this stage, because the press goes through the pointer.
        press(rightPrint(stage));
        // The length of the glide plus a small margin, so that canClick is true again on return.
        runtime->stepSeconds(game->cameraMoveSpeed + 0.1f);
    }

    PawsGame* game = nullptr;
    engine::Handle<PawsGame> alive;
};

TEST_F(PawTracksTest, TheWrongPrintsAreOtherAnimalsEachTurnedItsOwnWay) {
    ASSERT_EQ(game->backgrounds.size(), 4u);
    const auto& prints = game->badPawholder->allBadPaws;
    ASSERT_GE(prints.size(), 30u);
    // No picture has index -1, so the first print passes the comparison with its predecessor.
    int previous = -1;
    for (const auto& print : prints) {
        // Picture 0 is the fox's print, so the wrong ones must lie between 1 and 5.
        const int look = static_cast<int>(print->CurrentChildIndex());
        EXPECT_GE(look, 1) << "never the fox's own print";
        EXPECT_LE(look, 5);
        EXPECT_NE(look, previous) << "never the same animal twice in a row";
        previous = look;
        const float turn = print->object().transform().localRotation();
        EXPECT_GE(turn, 10.f);
        EXPECT_LE(turn, 270.f);
        // The cast drops the fraction, so the two agree only for whole degrees: 37.5 would be
        // compared with 37.
        EXPECT_FLOAT_EQ(turn, static_cast<float>(static_cast<int>(turn))) << "whole degrees";
    }
    // Only the first stage is out; every stage with prints has one right print.
    for (std::size_t i = 0; i < game->sets.size(); ++i) {
        EXPECT_EQ(game->sets[i]->activeSelf(), i == 0);
        EXPECT_EQ(game->backgrounds[i]->activeSelf(), i == 0);
    }
    // One fewer than the four stages, because the last stage is where the tracks end.
    EXPECT_EQ(game->goodPawHolder->childCount(), 3u);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PawTracksTest, TheHintIsSaidAtTheStartAndAgainFromItsButtonWithoutHoldingTheGame) {
    auto voices = [] {
        std::vector<std::string> names;
        for (const auto& s : SoundManager::current()->getAudibleSoundsByLayer(SoundManager::VOICE))
            if (s->isPlaying()) names.push_back(s->Name());
        return names;
    };
    EXPECT_EQ(voices(), std::vector<std::string>{"find"});
    EXPECT_TRUE(game->hint->speaking());
    EXPECT_TRUE(game->canClick) << "the prints do not wait for the hint";
    // Long enough for the spoken hint to finish, so that the voice heard after the button is a new
    // one.
    runtime->stepSeconds(3.f);
    EXPECT_FALSE(game->hint->speaking());
    press(&game->hint->object());
    EXPECT_EQ(voices(), std::vector<std::string>{"find"});
    follow(0);
    follow(1);
    follow(2);
    // follow() stops about 0.1 s after the glide, so this looks about 0.8 s after the camera has
    // reached the last stage.
    runtime->stepSeconds(0.7f);
    EXPECT_EQ(voices(), std::vector<std::string>{"found"}) << "the fox found, said";
    EXPECT_EQ(errors(), 0);
}

// Nothing is remembered about a print already pressed, so three presses on one print use up all
// three lives. The third logs the lost end in place of "bad hit".
TEST_F(PawTracksTest, EveryPressOnTheSameWrongPrintCostsALife) {
    Object* wrong = wrongPrint(0, 4);
    press(wrong);
    press(wrong);
    EXPECT_EQ(lives(), 1);
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_FALSE(game->isGameDead());
    press(wrong);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c3o4b.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PawTracksTest, TheRightPrintGlidesTheCameraOnOnceAndWrongPrintsStillCount) {
    // Kept to show that the glide moves the camera sideways without changing its depth.
    const float z = cameraAt().z;
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / 3") << "three prints to find on four stages";
    press(rightPrint(0));
    EXPECT_EQ(game->currentStage, 1);
    EXPECT_EQ(game->progress->text(), "1 / 3");
    EXPECT_FALSE(game->canClick);
    // The next stage is switched on at the start of the glide, while the first is still out,
    // because both are in view on the way. The first is put away once the glide is over.
    EXPECT_TRUE(game->sets[1]->activeSelf());
    EXPECT_TRUE(game->backgrounds[1]->activeSelf());
    EXPECT_FALSE(rightPrint(0)->getComponent<KavoUtils::Events::MouseEventSystem>()->enabled())
        << "counted once";

    // Half-way the camera is half-way, and a wrong print on the way still costs a life.
    runtime->stepSeconds(game->cameraMoveSpeed / 2 - 0.05f);
    // Takes the camera's start as x = 0, so half-way is half of the next stage's x. The wide
    // tolerance allows for the frames spent on the press and the 0.05 s taken off.
    EXPECT_NEAR(cameraAt().x, stageX(1) / 2, 0.6f);
    // Called directly, so that it lands in the middle of the glide without spending the frames a
    // press would take.
    game->badClick(wrongPrint(0), KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(lives(), 2);
    // canClick is false during the glide and stops right prints, while badClick above still
    // counted.
    game->goodClick(rightPrint(1), KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(game->currentStage, 1) << "no right print while gliding";

    // The other half of the glide and a little more, so the camera must now stand exactly at the
    // stage.
    runtime->stepSeconds(game->cameraMoveSpeed / 2 + 0.1f);
    EXPECT_NEAR(cameraAt().x, stageX(1), 1e-3);
    EXPECT_FLOAT_EQ(cameraAt().z, z);
    EXPECT_TRUE(game->canClick);
    EXPECT_FALSE(game->sets[0]->activeSelf());
    EXPECT_FALSE(game->backgrounds[0]->activeSelf());
    // The hearts travel with the camera.
    EXPECT_NEAR(game->lifeHUD->object().transform().position().x, stageX(1) - 7.9f, 1e-3);
    EXPECT_EQ(errors(), 0);
}

// The game moves on from currentStage and does not look at which print was pressed: stage 2's
// print, clicked on stage 0, leads to stage 1. It is called directly because the camera is not at
// that stage.
TEST_F(PawTracksTest, ALaterStagesRightPrintAlsoAdvancesOneStage) {
    game->goodClick(rightPrint(2), KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(game->currentStage, 1);
    runtime->stepSeconds(game->cameraMoveSpeed + 0.1f);
    EXPECT_NEAR(cameraAt().x, stageX(1), 1e-3);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PawTracksTest, ThreeRightPrintsOnFourStagesWinAfterTheSwirls) {
    follow(0);
    follow(1);
    EXPECT_FALSE(game->isGameDead());
    // Pressed without follow(), so that the time after the glide can be measured from a smaller
    // margin.
    press(rightPrint(2));
    runtime->stepSeconds(game->cameraMoveSpeed + 0.05f);
    EXPECT_EQ(game->currentStage, 3);
    EXPECT_EQ(game->progress->text(), "3 / 3");
    EXPECT_EQ(logged("end game good!"), 1);
    runtime->stepSeconds(0.5f);
    // The swirls are found as copies of the prefab in the scene's roots.
    EXPECT_EQ(copies("vortexEffect"), 3);
    // Nothing is lost any more, and the game ends 2 s after the glide.
    game->badClick(wrongPrint(2), KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(lives(), 3);
    // The time since the glide is now about 0.05 + 0.5 + 1.3 = 1.85 s, just short of the 2 s. The
    // next 0.3 s takes it to about 2.15 s.
    runtime->stepSeconds(1.3f);
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(0.3f);
    EXPECT_EQ(outro(), "c3o4g.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0) << "no second end";
}

TEST_F(PawTracksTest, TheLastLifeLostDuringTheLastGlideEndsTheGameLostOnly) {
    follow(0);
    follow(1);
    // One life left, so the single wrong print below ends the game while the camera is still on
    // its way to the winning stage.
    game->lifeHUD->_currentLifes = 1;
    press(rightPrint(2));
    game->badClick(wrongPrint(2), KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(outro(), "c3o4b.mp4");
    // The game is already lost, so the last glide must not bring a win as well.
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(logged("end game good!"), 0);
    EXPECT_EQ(outro(), "");
    EXPECT_EQ(errors(), 0);
}

// Drawn: the fox's print on the first meadow in its rust colour, and the fox by its den at the end.
TEST_F(PawTracksTest, TheTracksAndTheDenAsDrawn) {
    // Saves a screenshot under the test's data folder and reads it back. A failed save does not
    // stop the test here; the callers' check for an empty image does.
    const auto shot = [&](const std::string& name) {
        const std::string path = dataRoot.str() + "/" + name + ".png";
        EXPECT_TRUE(runtime->screenshot(path));
        return kavotest::readPng(path);
    };
    runtime->stepSeconds(0.6f);  // past the scene's fade-in
    kavotest::Image image = shot("paw_tracks");
    ASSERT_FALSE(image.empty());
    const engine::Vec3 fox = rightPrint(0)->transform().position();
    // The print's pad, whichever way the print is turned.
    int nearest = 255;
    // Looks on both sides of the print's centre and keeps the closer match, so one fitting side is
    // enough.
    for (engine::Vec2 d : {engine::Vec2{0.21f, 0}, engine::Vec2{-0.21f, 0}})
        nearest = std::min(nearest,
                           kavotest::channelDistance(image.rgbAtWorld({fox.x + d.x, fox.y + d.y}), 0xc4561e));
    EXPECT_LE(nearest, 24) << "the fox's print";
    follow(0);
    follow(1);
    follow(2);
    image = shot("paw_tracks_den");
    ASSERT_FALSE(image.empty());
    // The fox is looked for at a fixed offset from the last stage's centre, which the three
    // follow() calls have brought into view.
    EXPECT_LE(kavotest::channelDistance(image.rgbAtWorld({stageX(3) + 2.35f, -2.8f}), 0xe0742e), 30)
        << "the fox";
}

TEST_F(PawTracksTest, RandomPressesPlayWithoutErrors) {
    game->lifeHUD->_currentLifes = 100;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 3.6f);
    // Stops as soon as a right print has led to the end and another scene is active.
    for (int n = 0; n < 100 && SceneManager::activeSceneName() == "cap3game4"; ++n) {
        // The presses are spread around the camera's present position, so they stay on the visible
        // stage after a glide. Once the game is gone its camera cannot be asked, and the origin
        // stands in.
        const engine::Vec3 cam = alive ? cameraAt() : engine::Vec3{};
        engine::Input::injectMousePosition(
            engine::Camera::main()->worldToScreen({cam.x + x(rng), cam.y + y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.1f);
    }
    EXPECT_GT(logged("bad hit"), 5) << "the presses reached the prints";
    if (alive) {
        // Each lost life logs one "bad hit", so the sum stays at the 100 set above. It is read
        // only while the game still exists.
        EXPECT_EQ(lives() + logged("bad hit"), 100);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
