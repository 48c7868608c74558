// The end of a game (outro request, navigation, the chapter moving on), question scores,
// the close button, the difficulty choice and the hearts.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/data/ScoreStarsHelper.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/DebugBuildGameEndState.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/interface/DificultySelector.h"
#include "kavo/interface/GameCloseButton.h"
#include "kavo/interface/GameControl.h"
#include "kavo/interface/GenericMainGameScript.h"
#include "kavo/interface/MainGameScript.h"
#include "kavo/interface/StarsMainGameScript.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

using namespace KavoUtils::Interface;
using namespace KavoUtils::Interface::InterfacePlayList;
using engine::SceneManager;
using KavoUtils::Events::MouseEventType;
using KavoUtils::GameUtil::LifeHUD;
using KavoUtils::GameUtil::LifeHUDElement;
using KavoUtils::Interface::Navigation::Navigator;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Sound::SoundManager;

namespace {

InterfaceActionPtr act(ActionType type, const std::string& target, ActionSubType sub = ActionSubType::NONE) {
    return std::make_shared<InterfaceAction>(type, target, sub);
}

class GameScriptTest : public kavotest::HeadlessTest {
protected:
    // Every scene a test may navigate to must be registered here, and a single placeholder object
    // is enough because only the active scene's name is checked. Both chapters put their game at
    // index 1 and an empty action at index 2, which openGame and the checks on currentIndex rely
    // on.
    void SetUp() override {
        HeadlessTest::SetUp();
        for (const char* name : {"Start", "Interface", "Interface_Capitol", "VideoPlayer", "Outro",
                                 "DifficultySelector", "cap1game3", "cap2game7"})
            SceneManager::registerScene(name, [](engine::Scene& s) { s.createObject("content"); });
        // Chapter 1: game 3 between its intro and its place-holder; chapter 2: game 7 likewise.
        ActionList::AddCapitol({act(ActionType::MOVIE, "cap1gameintro3", ActionSubType::GAME_INTRO),
                                act(ActionType::GAME, "cap1game3"), act(ActionType::NONE, ""),
                                act(ActionType::MOVIE, "cap1part2", ActionSubType::PART)});
        ActionList::AddCapitol({act(ActionType::MOVIE, "cap2gameintro7", ActionSubType::GAME_INTRO),
                                act(ActionType::GAME, "cap2game7"), act(ActionType::NONE, "")});
        // The pending movie request outlives a test, so leftovers are drained here; otherwise a
        // later Consume or Exists could report a request that an earlier test made.
        while (MovieConfig::Consume()) {
        }
    }
    /// Opens game scene `scene` as the current action of chapter `chapterIndex`.
    MainGameScript& openGame(int chapterIndex, const std::string& scene) {
        // Tests that loop over cases open several games in turn, each after a navigation, so the
        // navigator is reset before the next scene is loaded.
        Navigator::resetForTests();
        SceneManager::loadScene(scene);
        runtime->step();
        ActionList::currentChapterIndex = chapterIndex;
        // Index 1 is the GAME entry in both chapters from SetUp. The chapter index has to be set
        // first, because currentChapter() depends on it.
        ActionList::currentChapter()->currentIndex = 1;
        return engine::Object::create("Game")->addComponent<MainGameScript>();
    }
    // A scene change asked for by the code under test takes effect in later frames, so three are
    // run before the active scene's name is read.
    std::string settle() {
        runtime->stepFrames(3);
        return SceneManager::activeSceneName();
    }
};

TEST_F(GameScriptTest, DieRequestsTheOutroOfTheOpenChapterAndGame) {
    struct Case {
        int chapterIndex;
        const char* scene;
        int state;
        const char* movie;
    };
    // The movie name is built from the chapter index plus one, the game number in the scene name,
    // and g or b for the result. Index 0 with cap1game3 and state 1 gives c1o3g.mp4. Only state 1
    // counts as won; 0, 2 and -1 all lead to the b movie.
    for (const Case& c : {Case{0, "cap1game3", 1, "c1o3g.mp4"}, Case{0, "cap1game3", 0, "c1o3b.mp4"},
                          Case{0, "cap1game3", 2, "c1o3b.mp4"}, Case{1, "cap2game7", 1, "c2o7g.mp4"},
                          Case{1, "cap2game7", -1, "c2o7b.mp4"},
                          // The chapter comes from the action list, not from the scene's name.
                          Case{1, "cap1game3", 1, "c2o3g.mp4"}}) {
        SCOPED_TRACE(c.movie);
        MainGameScript& game = openGame(c.chapterIndex, c.scene);
        game.die(c.state);
        EXPECT_TRUE(game.isGameDead());
        // Taking the request out also leaves the queue empty for the next case. The ASSERT after
        // it guards the dereferences that follow.
        auto request = MovieConfig::Consume();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->targetMovie, c.movie);
        EXPECT_EQ(request->targetScene, "Interface_Capitol");
        EXPECT_EQ(request->prevScene, "");
        EXPECT_TRUE(request->skipable);
        EXPECT_TRUE(request->useLoadingScreen);
        EXPECT_FALSE(request->showControlUI);
        EXPECT_TRUE(request->showRestartAndContinue);
        EXPECT_TRUE(request->useActionListForNavigation);
        EXPECT_EQ(request->type, MovieConfig::MovieType::NORMAL);
        EXPECT_FALSE(request->hideBackButton);
        // The game sat at index 1, so ending it moves the chapter on by exactly one entry.
        EXPECT_EQ(ActionList::currentChapter()->currentIndex, 2) << "on the place-holder after the game";
        // The recorded state is reduced to 1 or 0, so the cases with 2 and -1 are both stored as
        // 0.
        EXPECT_EQ(DebugUtils::DebugBuildGameEndState::lastState, c.state == 1 ? 1 : 0);
        EXPECT_EQ(settle(), "VideoPlayer");
    }
}

TEST_F(GameScriptTest, DieStopsAllSounds) {
    // The loopback device lets sounds play without audio hardware. Without an open device the
    // checks that the clip is playing would have nothing to rest on.
    ASSERT_TRUE(engine::AudioDevice::openLoopback(48000, 1));
    MainGameScript& game = openGame(0, "cap1game3");
    auto manager = SoundManager::getInstance();
    // 48000 samples at 48000 Hz make one second of sound. No frame is stepped before die, so the
    // clip cannot have run out by itself when the test finds it stopped.
    auto clip =
        manager->addSound(engine::AudioClip::fromSamples("hum", std::vector<float>(48000, 0.5f), 1, 48000));
    ASSERT_TRUE(manager->Play(clip));
    ASSERT_TRUE(manager->IsPlaying(clip));
    game.die(1);
    EXPECT_FALSE(manager->IsPlaying(clip));
    EXPECT_TRUE(manager->getAudibleSounds().empty());
}

TEST_F(GameScriptTest, DieTwiceInOneFrameEndsTheGameOnce) {
    MainGameScript& game = openGame(0, "cap1game3");
    // Two end conditions met by one move: a win and a loss in the same frame.
    game.die(1);
    // The opposite result is passed on purpose: had this call been acted on, the request would
    // name the b movie and the chapter would stand at index 3.
    game.die(0);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die more than 1 time!!!"), 1);
    auto request = MovieConfig::Consume();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->targetMovie, "c1o3g.mp4") << "the second call must not replace the outro";
    // Consume has just taken the first request, so anything still waiting would have come from the
    // second call.
    EXPECT_FALSE(MovieConfig::Exists());
    EXPECT_EQ(ActionList::currentChapter()->currentIndex, 2) << "the chapter moves on once";
    EXPECT_EQ(settle(), "VideoPlayer");
}

TEST_F(GameScriptTest, DieOutsideAGameSceneIsLoggedNotThrown) {
    // The chapter is open but the scene name holds no game number, so no outro can be named. die
    // then logs an error and leaves both the movie request and the chapter index as they were.
    MainGameScript& game = openGame(0, "Interface_Capitol");
    EXPECT_NO_THROW(game.die(1));
    EXPECT_FALSE(MovieConfig::Exists());
    EXPECT_EQ(ActionList::currentChapter()->currentIndex, 1);
    EXPECT_GE(console.count(engine::LogType::Error, "cannot end the game"), 1);
}

TEST_F(GameScriptTest, CloseButtonStepsBackPastPlaceHoldersOnce) {
    // Drops the chapters added by SetUp so that the one below becomes chapter 0.
    ActionList::clearChapters();
    // The entries before the game matter: the game is at 4, empty actions are at 3 and 2, the game
    // intro is at 1 and a part movie is at 0. Stepping back from 4 therefore passes 3 and 2 and
    // stops at 1. If the second Escape also acted, the index would fall to 0.
    ActionList::AddCapitol({act(ActionType::MOVIE, "cap1part1", ActionSubType::PART),
                            act(ActionType::MOVIE, "cap1gameintro3", ActionSubType::GAME_INTRO),
                            act(ActionType::NONE, ""), act(ActionType::NONE, ""),
                            act(ActionType::GAME, "cap1game3"), act(ActionType::NONE, "")});
    SceneManager::loadScene("cap1game3");
    runtime->step();
    ActionList::currentChapterIndex = 0;
    ActionList::currentChapter()->currentIndex = 4;
    engine::Object::create("Close")->addComponent<GameCloseButton>();
    runtime->step();
    // Escape twice in quick succession leaves once.
    for (int i = 0; i < 2; ++i) {
        // The press and the release each get their own step, so the loop yields two separate key
        // presses rather than one long one.
        engine::Input::injectKey(engine::Key::Escape, true);
        runtime->step();
        engine::Input::injectKey(engine::Key::Escape, false);
        runtime->step();
    }
    EXPECT_EQ(ActionList::currentChapter()->currentIndex, 1) << "lands on the intro movie";
    EXPECT_EQ(settle(), "Interface_Capitol");
}

TEST_F(GameScriptTest, DifficultyIsChosenOnceWhileNoSceneLoads) {
    struct Case {
        bool hard;
        int stored;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.hard);
        Navigator::resetForTests();
        SceneManager::loadScene("DifficultySelector");
        runtime->step();
        ActionList::currentChapterIndex = 0;
        // The chapter starts on the entry before its game, so a choice has to advance it to index
        // 1 for the game to open.
        ActionList::currentChapter()->currentIndex = 0;
        // Starts from the opposite of the expected value, so a click that stored nothing would be
        // noticed.
        DificultyLevel::SelectedDifficulty = c.hard ? 0 : 1;
        auto& selector = engine::Object::create("Selector")->addComponent<DificultySelector>();
        engine::Object* medie = engine::Object::create("medie");
        engine::Object* mare = engine::Object::create("mare");
        // The selector knows its buttons only through these handles, which are set before its
        // first step. dificultySelect then receives the clicked object and tells easy from hard by
        // which button it is.
        selector.medieButton = medie->handle();
        selector.mareButton = mare->handle();
        runtime->step();
        selector.dificultySelect(c.hard ? mare : medie, MouseEventType::DOWN);
        EXPECT_FALSE(selector.clicked) << "only a click chooses";
        selector.dificultySelect(c.hard ? mare : medie, MouseEventType::CLICK);
        EXPECT_EQ(DificultyLevel::SelectedDifficulty, c.stored);
        EXPECT_EQ(ActionList::currentChapter()->currentIndex, 1) << "the game runs next";
        // Clicks the other button before any frame has run, while the scene change is still
        // pending. If it were accepted, the stored level would flip and the chapter would advance
        // to 2.
        selector.dificultySelect(c.hard ? medie : mare, MouseEventType::CLICK);
        EXPECT_EQ(DificultyLevel::SelectedDifficulty, c.stored) << "a second click changes nothing";
        EXPECT_EQ(ActionList::currentChapter()->currentIndex, 1);
        EXPECT_EQ(settle(), "cap1game3") << "the game after the choice opens";
    }
}

// A question game over integer answers.
class QuizGame : public StarsMainGameScript<int> {};

// An exact half goes to the even neighbour: 5 of 8 is 62.5 and gives 62, 1 of 40 is 2.5 and gives
// 2, while 7 of 200 is 3.5 and gives 4. Other values round to the nearest, so 2 of 3 gives 67. A
// total of 0 gives 0 instead of dividing by it.
TEST(StarsGameScoreTest, PercentRoundsHalvesToEven) {
    struct Case {
        int good, total, percent;
    };
    for (const Case& c : {Case{2, 3, 67}, Case{1, 2, 50}, Case{5, 8, 62}, Case{1, 40, 2}, Case{7, 200, 4},
                          Case{0, 0, 0}, Case{3, 3, 100}, Case{0, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.good) + "/" + std::to_string(c.total));
        EXPECT_EQ(StarsGameScore::percent(c.good, c.total), c.percent);
    }
}

// The scores sit on both sides of each edge: below 17 gives 0, 17 to 49 gives 50, 50 to 82 gives
// 75, and 83 or more gives 100. The rule and LastScore are shared static state, so the default
// rule is restored before the first check.
TEST(StarsScoreHelperTest, StarScoreBands) {
    StarsScoreHelper::ResetScoreGeter();
    for (auto [score, stars] : std::initializer_list<std::pair<int, int>>{{-5, 0},
                                                                          {0, 0},
                                                                          {16, 0},
                                                                          {17, 50},
                                                                          {49, 50},
                                                                          {50, 75},
                                                                          {62, 75},
                                                                          {67, 75},
                                                                          {82, 75},
                                                                          {83, 100},
                                                                          {100, 100}}) {
        SCOPED_TRACE(score);
        StarsScoreHelper::LastScore = score;
        EXPECT_EQ(StarsScoreHelper::GetScore(), stars);
    }
    // Ignores its argument, so a result of 9 can only come from this replacement rule, whatever
    // LastScore holds.
    struct Always9 : IStarsScoreGeter {
        int GetScore(int) override { return 9; }
    };
    StarsScoreHelper::setIGeter(std::make_shared<Always9>());
    EXPECT_EQ(StarsScoreHelper::GetScore(), 9);
    // Also keeps the replacement from leaking into later tests, such as the question game, whose
    // logged score uses the default bands.
    StarsScoreHelper::ResetScoreGeter();
    StarsScoreHelper::LastScore = 83;
    EXPECT_EQ(StarsScoreHelper::GetScore(), 100) << "the default rule is back";
}

// Three questions are asked. The first and third are answered right at once; the second is
// answered wrong first, so its later right answer earns nothing. That makes 2 of 3, a percentage
// of 67, which the star bands turn into the 75 in the log.
TEST_F(GameScriptTest, QuestionGameScoresFirstAnswersAndOpensTheResultScreen) {
    SceneManager::loadScene("cap1game3");
    runtime->step();
    auto& quiz = engine::Object::create("Quiz")->addComponent<QuizGame>();
    // No question is open yet, so the answer is refused with an error and does not add to the
    // right answers counted below.
    EXPECT_FALSE(quiz.RegisterAnswer(1, true));
    EXPECT_EQ(console.count(engine::LogType::Error, "Call RegisterQuestion first!"), 1);

    quiz.RegisterQuestion();
    EXPECT_TRUE(quiz.RegisterAnswer(1, true));
    quiz.RegisterQuestion();
    EXPECT_TRUE(quiz.RegisterAnswer(4, false));
    EXPECT_FALSE(quiz.RegisterAnswer(4, false)) << "the same wrong answer is not stored twice";
    EXPECT_FALSE(quiz.RegisterAnswer(2, true)) << "a right answer after a wrong one does not count";
    // Answer 4 was given twice but is held once, and the late right answer 2 is not held here
    // either.
    EXPECT_EQ(quiz.badAnswers->size(), 1u);
    quiz.RegisterQuestion();
    EXPECT_TRUE(quiz.RegisterAnswer(3, true));
    EXPECT_FALSE(quiz.RegisterAnswer(3, true)) << "only the first answer counts";
    EXPECT_EQ(quiz.goodAnswerCount, 2);
    EXPECT_EQ(quiz.totalAskedQuestions, 3);

    // The form with a state is still callable on a question game. It warns, ignores the state and
    // scores from the counters, just as die() without an argument would.
    quiz.die(1);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Use die() without int param isntead!"), 1);
    EXPECT_EQ(StarsScoreHelper::LastScore, 67);
    EXPECT_TRUE(console.contains("GAME DONE WITH SCORE: 75 out of 100, should load outro screen"));
    EXPECT_FALSE(MovieConfig::Exists()) << "the result screen, not an outro movie";
    EXPECT_EQ(settle(), "Outro");
}

// Wrong answers are normally forgotten when the next question is registered. With keepBadAnswers
// set they carry over, so 7 is refused for the second question while 8, not given before, is
// accepted.
TEST_F(GameScriptTest, KeptBadAnswersAreRefusedAcrossQuestions) {
    auto& quiz = engine::Object::create("Quiz")->addComponent<QuizGame>();
    quiz.keepBadAnswers = true;
    quiz.RegisterQuestion();
    EXPECT_TRUE(quiz.RegisterAnswer(7, false));
    quiz.RegisterQuestion();
    EXPECT_FALSE(quiz.RegisterAnswer(7, false)) << "given to an earlier question";
    EXPECT_TRUE(quiz.RegisterAnswer(8, false));

    // A second game object shows the default and also that wrong answers belong to one instance: 7
    // is accepted here although the first quiz holds it.
    auto& fresh = engine::Object::create("Quiz2")->addComponent<QuizGame>();
    fresh.RegisterQuestion();
    EXPECT_TRUE(fresh.RegisterAnswer(7, false));
    fresh.RegisterQuestion();
    EXPECT_TRUE(fresh.RegisterAnswer(7, false)) << "without keepBadAnswers each question starts clean";
}

TEST_F(GameScriptTest, MoreRightAnswersThanQuestionsIsRefused) {
    auto& quiz = engine::Object::create("Quiz")->addComponent<QuizGame>();
    // 41 is only a marker. Ending with 3 right answers out of 2 questions must leave it untouched,
    // showing that the refusal comes before any score is stored.
    StarsScoreHelper::LastScore = 41;
    quiz.goodAnswerCount = 3;
    quiz.totalAskedQuestions = 2;
    quiz.die();
    EXPECT_EQ(console.count(engine::LogType::Error, "Correct answer count cannot be bigger"), 1);
    EXPECT_EQ(StarsScoreHelper::LastScore, 41);
}

// The store of wrong answers is not ready until RegisterBadAnswer or ResetBadAnswers has been
// called. Before that, the query warns and answers false even for an answer that was never given.
TEST_F(GameScriptTest, GenericScriptStoresEachWrongAnswerOnce) {
    auto& game = engine::Object::create("Game")->addComponent<GenericMainGameScript<std::string>>();
    EXPECT_FALSE(game.IsUniqueBadAnswer("x"));
    EXPECT_EQ(console.count(engine::LogType::Warning, "Call RegisterBadAnswer or ResetBadAnswers first!"), 1);
    EXPECT_TRUE(game.RegisterBadAnswer("x"));
    EXPECT_FALSE(game.RegisterBadAnswer("x"));
    EXPECT_TRUE(game.RegisterBadAnswer("y"));
    // Emptying the store makes x count as new again, while the store itself remains usable.
    game.ResetBadAnswers();
    EXPECT_TRUE(game.RegisterBadAnswer("x"));
}

// Counts the notifications a LifeHUD sends to the elements beneath it; it sits on a child of the
// hud object in the test below.
class CountingElement : public LifeHUDElement {
public:
    int lost = 0;
    void LostLife() override { ++lost; }
};

TEST_F(GameScriptTest, ThreeHeartsDisappearFromTheLast) {
    engine::Object* hud = engine::Object::create("LifeHUD");
    std::vector<engine::SpriteRenderer*> sprites;
    auto& life = hud->addComponent<LifeHUD>();
    for (int i = 0; i < 3; ++i) {
        auto& s =
            engine::Object::create("heart" + std::to_string(i), hud)->addComponent<engine::SpriteRenderer>();
        sprites.push_back(&s);
        // The order of this list decides which heart goes first: the last one pushed, index 2, is
        // the first to be hidden.
        life.hearts.push_back(s.handle<engine::SpriteRenderer>());
    }
    auto& element = engine::Object::create("shake", hud)->addComponent<CountingElement>();
    // 5 is the value held until the first step, after which the count is taken from the three
    // hearts in the list. Reading or lowering it before that step would work from the wrong
    // number.
    EXPECT_EQ(life._currentLifes, 5) << "before it is set up in its scene";
    runtime->step();
    EXPECT_EQ(life._currentLifes, 3);

    EXPECT_EQ(life.decreaseLifes(), 2);
    EXPECT_FALSE(sprites[2]->enabled());
    EXPECT_TRUE(sprites[1]->enabled());
    EXPECT_EQ(life.decreaseLifes(), 1);
    EXPECT_FALSE(sprites[1]->enabled());
    EXPECT_TRUE(sprites[0]->enabled());
    EXPECT_EQ(life.decreaseLifes(), 0);
    EXPECT_FALSE(sprites[0]->enabled());
    EXPECT_EQ(console.count(engine::LogType::Error, "Lives tryed to diip below 0. Bug?"), 0);
    // With no hearts left the count stays at 0 and an error is logged. Reaching 0 by the call
    // before was a normal loss, hence no error up to there.
    EXPECT_EQ(life.decreaseLifes(), 0);
    EXPECT_EQ(console.count(engine::LogType::Error, "Lives tryed to diip below 0. Bug?"), 1);
    // Four calls give four notifications: the elements are told even when the count was already 0.
    EXPECT_EQ(element.lost, 4);
}

}  // namespace

namespace {

TEST_F(GameScriptTest, ResultScreenContinuesToTheChapterOrRestartsTheGame) {
    struct Case {
        bool restart;
        const char* scene;
    };
    for (const Case& c : {Case{false, "Interface_Capitol"}, Case{true, "cap2game7"}}) {
        SCOPED_TRACE(c.scene);
        Navigator::resetForTests();
        SceneManager::loadScene("Outro");
        runtime->step();
        // These two values are what a restart uses to name the scene to load: 2 and 7 give
        // cap2game7. Continue goes to Interface_Capitol without regard to them.
        GameControl::lastOutroCapIndex = 2;
        GameControl::lastOutroGameIndex = 7;
        auto& control = engine::Object::create("Result")->addComponent<GameControl>();
        engine::Object* next = engine::Object::create("continue");
        engine::Object* again = engine::Object::create("restart");
        // Both handles must be set before the step below, in which the control fits each button
        // with the MouseEventSystem that the assertions look for.
        control.continueButton = next->handle();
        control.restartButton = again->handle();
        runtime->step();
        ASSERT_NE(next->getComponent<KavoUtils::Events::MouseEventSystem>(), nullptr);
        ASSERT_NE(again->getComponent<KavoUtils::Events::MouseEventSystem>(), nullptr);
        auto press = [&](engine::Object* target, MouseEventType type) {
            if (c.restart)
                control.doRestartClick(target, type);
            else
                control.doContinueClick(target, type);
        };
        engine::Object* button = c.restart ? again : next;
        // Checked first because a navigation started by the release would already have left Outro
        // by the time settle returns.
        press(button, MouseEventType::UP);
        EXPECT_EQ(settle(), "Outro") << "only a click acts";
        press(button, MouseEventType::CLICK);
        EXPECT_EQ(settle(), c.scene);
    }
}

}  // namespace
