// The result screen ("Outro") after a question game: its stars per score band, drawn; the
// finished game handed to the restart button; where continue and restart go.

#include "GameScenesFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"
#include "kavo/data/ScoreStarsHelper.h"
#include "kavo/interface/GameControl.h"
#include "kavo/interface/OutroScreen.h"
#include "kavo/interface/StarsMainGameScript.h"

using namespace KavoUtils::Interface;
using DebugUtils::DebugBuildGameEndState;

namespace {

// A question game over integer answers.
class QuizGame : public StarsMainGameScript<int> {};

/// A question's answers in the order given: true = right.
using Question = std::vector<bool>;

class OutroTest : public kavotest::GameScenesTest {
protected:
    void SetUp() override {
        GameScenesTest::SetUp();
        // A stand-in question game of chapter 2 (no such game ships yet).
        engine::SceneManager::registerScene(
            "cap2game5", [](engine::Scene& s) { s.createObject("Quiz")->addComponent<QuizGame>(); });
    }
    /// Plays the stand-in game through the Navigator with these answers and ends it.
    void play(const std::vector<Question>& questions) {
        ASSERT_TRUE(navigator().LoadLevel("cap2game5"));
        ASSERT_EQ(settle(), "cap2game5");
        auto* quiz = engine::SceneManager::activeScene().findComponent<QuizGame>();
        ASSERT_NE(quiz, nullptr);
        int answer = 0;
        for (const Question& q : questions) {
            quiz->RegisterQuestion();
            for (bool right : q) quiz->RegisterAnswer(++answer, right);
        }
        quiz->die();
        ASSERT_EQ(settle(), "Outro");
    }
    static OutroScreen* outro() { return engine::SceneManager::activeScene().findComponent<OutroScreen>(); }
    static std::string title() {
        engine::Object* o = engine::Object::find("Title");
        auto* t = o ? o->getComponent<engine::TextRenderer>() : nullptr;
        return t ? t->text : "";
    }
};

TEST_F(OutroTest, StarsPerScoreBandAreDrawnAndTheGameIsRecorded) {
    const Question right{true}, wrong{false}, wrongThenRight{false, true};
    struct Case {
        std::vector<Question> questions;
        int percent, stars;
    };
    for (const Case& c : {Case{{right, wrongThenRight, right}, 67, 2}, Case{{right, right, right}, 100, 3},
                          Case{{right, wrong, wrong}, 33, 1}, Case{{wrong, wrongThenRight, wrong}, 0, 0}}) {
        SCOPED_TRACE(c.percent);
        DebugBuildGameEndState::lastState = -1;
        play(c.questions);
        EXPECT_EQ(StarsScoreHelper::LastScore, c.percent);
        ASSERT_NE(outro(), nullptr);
        EXPECT_EQ(outro()->shownStars(), c.stars);
        EXPECT_EQ(GameControl::lastOutroCapIndex, 2);
        EXPECT_EQ(GameControl::lastOutroGameIndex, 5);
        EXPECT_EQ(DebugBuildGameEndState::lastState, c.stars > 0 ? 1 : 0) << "any star is a won game";
        EXPECT_EQ(title(), c.stars > 0 ? "Bravo!" : "Mai încearcă!");
        // After a loss "try again" is the big first button, left of a smaller "go on".
        engine::Object* restart = engine::Object::find("restartButton");
        engine::Object* next = engine::Object::find("continueButton");
        ASSERT_TRUE(restart && next);
        EXPECT_LT(restart->transform().position().x, next->transform().position().x);
        if (c.stars == 0)
            EXPECT_GT(restart->transform().localScale().x, next->transform().localScale().x * 1.5f);
        else
            EXPECT_FLOAT_EQ(restart->transform().localScale().x, next->transform().localScale().x);

        // Each slot shows the gold star when earned and the pale empty one otherwise.
        const auto image = shoot("outro_" + std::to_string(c.stars) + "_stars");
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(slot);
            engine::Object* star = engine::Object::find("star" + std::to_string(slot + 1));
            ASSERT_NE(star, nullptr);
            int x = 0, y = 0;
            pixelOf(star->transform().position().xy(), image, x, y);
            const unsigned pixel = image.rgb(x, y);
            const int red = pixel >> 16, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
            if (slot < c.stars)
                EXPECT_TRUE(red > 0xe0 && green > 0xc0 && blue < 0xa0) << std::hex << pixel << " is not gold";
            else
                EXPECT_TRUE(red > 0xd0 && green > 0xd0 && blue > 0xd0) << std::hex << pixel << " is not pale";
        }
        // Back to a calm state for the next game.
        ASSERT_TRUE(navigator().LoadLevel("Start"));
        settle();
    }
}

TEST_F(OutroTest, ContinueOpensTheChapterAndRestartTheFinishedGame) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"continueButton", "Interface_Capitol"}, Case{"restartButton", "cap2game5"}}) {
        SCOPED_TRACE(c.button);
        play({{true}, {false}});
        click(c.button);
        EXPECT_EQ(settle(), c.scene);
        ASSERT_TRUE(navigator().currentNavParam);
        EXPECT_EQ(navigator().currentNavParam->targetType,
                  KavoUtils::Interface::Events::NavigationEventParams::NavigationTargetType::CAPITOL);
    }
}

TEST_F(OutroTest, WithoutAFinishedGameThereIsNothingToRestart) {
    DebugBuildGameEndState::lastState = -1;
    ASSERT_TRUE(navigator().LoadLevel("Outro"));
    ASSERT_EQ(settle(), "Outro");
    EXPECT_EQ(engine::Object::find("restartButton"), nullptr) << "hidden";
    ASSERT_NE(engine::Object::find("continueButton"), nullptr);
    EXPECT_EQ(DebugBuildGameEndState::lastState, -1) << "no game result to record";
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
    shoot("outro_no_game");
}

}  // namespace
