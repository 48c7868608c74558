/*
 * Plays the toolkit's sample scenes headless, the way a user would. Mouse, touch and key events
 * are injected, the runtime is stepped so that the scene can react, and the result is read back
 * from named objects, their texts and the captured log. The scenes are registered in SetUp, which
 * has to come before a test opens one. Injected input has an effect only once the runtime steps,
 * so a press and its release are kept in separate steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/text/TextRenderer.h"
#include "kavo/events/KeyboardEventSystem.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/gameutil/samples/ToolkitSamples.h"
#include "support/Headless.h"

using namespace engine;
namespace Samples = KavoUtils::GameUtil::Samples;

namespace {

class SamplesTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Samples::registerToolkitSamples();
    }
    // The two frames let the scene become active and its objects start before a test looks them up
    // by name.
    void open(const char* scene) {
        SceneManager::loadScene(scene);
        runtime->stepFrames(2);
    }
    // Input takes screen positions, so the world position goes through the main camera. A missing
    // object is reported as a failure and gives a default position, and the test carries on from
    // there.
    static Vec2 screenOf(const char* objectName) {
        Object* o = Object::find(objectName);
        EXPECT_NE(o, nullptr) << objectName;
        return o ? Camera::main()->worldToScreen(o->transform().position().xy()) : Vec2{};
    }
    void click(const char* objectName) {
        Input::injectMousePosition(screenOf(objectName));
        // Press and release each get their own step. Injected together, the button would already
        // be up again when the scene next looked at it.
        Input::injectMouseButton(0, true);
        runtime->step();
        Input::injectMouseButton(0, false);
        runtime->step();
    }
    // An object that is not there reads as empty text. One that is found must carry a
    // TextRenderer.
    static std::string textOf(const char* objectName) {
        Object* o = Object::find(objectName);
        return o ? o->getComponent<TextRenderer>()->text : "";
    }
    // The captured log keeps growing until console.clear(), so this counts from the last clear and
    // not from the last call.
    int problems() const {
        return console.count(LogType::Error, "") + console.count(LogType::Exception, "") +
               console.count(LogType::Assert, "");
    }
};

TEST_F(SamplesTest, EverySampleRunsUnderRandomInputWithoutErrors) {
    // The fixed seed gives the same input on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 5.f);
    const Key keys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::W,
                        Key::A,       Key::S,         Key::D,         Key::Space};
    for (const char* scene : {Samples::kMathSample, Samples::kGridSample, Samples::kCharactersSample,
                              Samples::kFlappySample, Samples::kKeyboardSample}) {
        SCOPED_TRACE(scene);
        open(scene);
        for (int i = 0; i < 40; ++i) {
            Input::injectMousePosition(Camera::main()->worldToScreen({x(rng), y(rng)}));
            Input::injectMouseButton(0, true);
            const Key key = keys[rng() % std::size(keys)];
            Input::injectKey(key, true);
            // Three frames held and three released, 40 times over, make 240 frames for each scene.
            runtime->stepFrames(3);
            Input::injectMouseButton(0, false);
            Input::injectKey(key, false);
            runtime->stepFrames(3);
        }
        // Random clicks and keys must not have led out of the sample. Since the log is not cleared
        // between scenes, an error also fails the scenes after it, and the first scene reported is
        // the one to look at.
        EXPECT_EQ(SceneManager::activeSceneName(), scene);
        EXPECT_EQ(problems(), 0);
    }
}

TEST_F(SamplesTest, MathExerciseChecksTheTypedAnswer) {
    open(Samples::kMathSample);
    for (int round = 0; round < 3; ++round) {
        const std::string question = textOf("Question");
        std::smatch m;
        // Must match before the groups are converted, as stoi throws on empty text. A question
        // "3+4= ?" gives the groups 3 and 4, so the answer is 7.
        ASSERT_TRUE(std::regex_match(question, m, std::regex(R"((\d+)\+(\d+)= \?)"))) << question;
        const int answer = std::stoi(m[1]) + std::stoi(m[2]);
        ASSERT_GE(answer, 2);
        ASSERT_LE(answer, 18);

        // A wrong answer first, corrected with the delete key, then the right one.
        const std::string wrong = std::to_string(answer == 9 ? 8 : 9);
        // The wrong answer is 9, or 8 when 9 is right, so it takes a single key and cannot equal
        // the answer.
        click(("Key" + wrong).c_str());
        click("KeyEqual");
        EXPECT_EQ(console.count(LogType::Log, "answered " + wrong + ", wrong"), 1);
        EXPECT_EQ(textOf("Question"), question) << "a wrong answer keeps the question";
        // If the delete key did nothing, this 1 would stay in front of the answer: 7 would be sent
        // as 17, and the "right" line below would be missing.
        click("Key1");
        click("KeyDelete");
        for (char digit : std::to_string(answer)) click(("Key" + std::string(1, digit)).c_str());
        click("KeyEqual");
        EXPECT_EQ(console.count(LogType::Log, m[1].str() + "+" + m[2].str() + "=" + std::to_string(answer) +
                                                  " answered " + std::to_string(answer) + ", right"),
                  1);
        EXPECT_EQ(textOf("Feedback"), "Corect!");
        EXPECT_NE(textOf("Question"), question) << "remembered sums are not asked again";
        // The next round expects exactly one "wrong" and one "right" line again, and the same
        // wrong digit usually comes back, so this round's lines have to go.
        console.clear();
    }
    EXPECT_EQ(problems(), 0);
}

TEST_F(SamplesTest, GridSampleBuildsItsBoardAndLightsCells) {
    open(Samples::kGridSample);
    runtime->stepSeconds(1.2f);
    auto* grid = Object::find("Board")->getComponent<KavoUtils::GameUtil::GridRep>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cols(), 4);
    for (const auto& cell : grid->cells()) EXPECT_TRUE(cell->activeSelf());
    // A lower bound, so the check does not depend on exactly how many cells light up in 1.2
    // seconds.
    EXPECT_GE(console.count(LogType::Log, "ToolkitSample: grid cell ("), 2);
}

TEST_F(SamplesTest, CharactersSampleAnswersArrowsTouchesAndKeys) {
    open(Samples::kCharactersSample);
    Object* walker = Object::find("Walker");
    const float x0 = walker->transform().position().x;
    Input::injectMousePosition(screenOf("ArrowRight"));
    Input::injectMouseButton(0, true);
    runtime->stepSeconds(0.5f);
    Input::injectMouseButton(0, false);
    runtime->step();
    // 1.5 units in half a second is a speed of 3 units per second. The tolerance leaves room for
    // the step in which the release is noticed.
    EXPECT_NEAR(walker->transform().position().x - x0, 1.5f, 0.1f);

    Object* needle = Object::find("Needle");
    const Vec2 below = Camera::main()->worldToScreen(needle->transform().position().xy() + Vec2{0, -2});
    Input::injectTouch(4, TouchPhase::Began, below);
    runtime->step();
    // remainder folds the angle into -180 to 180 and abs drops the sign, so 180, -180 and 540 all
    // count as pointing down.
    EXPECT_NEAR(std::abs(std::remainder(needle->transform().rotation(), 360.f)), 180.f, 0.5f)
        << "points down";
    Input::injectTouch(4, TouchPhase::Ended, below);
    runtime->stepSeconds(1.f);

    Object* rocket = Object::find("Rocket");
    const float resting = rocket->transform().position().y;
    Input::injectKey(Key::Space, true);
    // Short enough to read the height while the rocket is still in the air.
    runtime->stepSeconds(0.2f);
    Input::injectKey(Key::Space, false);
    EXPECT_GT(rocket->transform().position().y, resting + 0.05f) << "space jumps";
    EXPECT_EQ(problems(), 0);
}

TEST_F(SamplesTest, KeyboardSampleFollowsMappedKeys) {
    open(Samples::kKeyboardSample);
    Object* mover = Object::find("KeyMover");
    Input::injectKey(Key::W, true);
    runtime->step();
    // W is mapped to the up arrow, and the text names the mapped key, not the one pressed.
    EXPECT_EQ(textOf("LastKey"), "DOWN UpArrow");
    runtime->stepSeconds(0.5f);
    Input::injectKey(Key::W, false);
    runtime->step();
    EXPECT_EQ(textOf("LastKey"), "UP UpArrow");
    // Compares the height itself and not a difference, so KeyMover has to start at y = 0: half a
    // second at 3 units per second gives 1.5.
    EXPECT_NEAR(mover->transform().position().y, 1.5f, 0.1f);
}

}  // namespace
