// A chapter's action list: the element each action belongs to, and the navigation each turns into.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "kavo/interface/ActionList.h"
#include "kavo/product/CapitolList.h"
#include "kavo/product/InterfaceActionNameParser.h"
#include "kavo/product/VirtualElement.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

using namespace KavoUtils::Interface::InterfacePlayList;
using engine::SceneManager;
using KavoUtils::Interface::CapitolInterface::CapElementType;
using KavoUtils::Interface::Navigation::Navigator;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Each call makes a new action, so entries of a list are not shared.
InterfaceActionPtr act(ActionType type, const std::string& target, ActionSubType sub = ActionSubType::NONE) {
    return std::make_shared<InterfaceAction>(type, target, sub);
}

TEST(InterfaceActionNameParserTest, ElementKindAndNumberComeFromTheAction) {
    struct Case {
        ActionType type;
        ActionSubType sub;
        std::string target;
        bool hasElement;
        CapElementType kind;
        int number;
    };
    // The number is taken from the end of the target: "cap1part2" gives 2, not 1. A movie counts
    // as a lesson when it is a PART, and as a game when it introduces one. Without digits at the
    // end the number is -1, but there is still an element. NONE and NON_VISUAL actions have no
    // element, so their last two columns are not compared.
    for (const Case& c : {
             Case{ActionType::MOVIE, ActionSubType::PART, "cap1part2", true, CapElementType::LESSON, 2},
             Case{ActionType::GAME, ActionSubType::NONE, "cap1game12", true, CapElementType::GAME, 12},
             Case{ActionType::MOVIE, ActionSubType::GAME_INTRO, "cap2gameintro3", true, CapElementType::GAME,
                  3},
             Case{ActionType::JUMPER, ActionSubType::NONE, "Revista7", true, CapElementType::GAME, 7},
             Case{ActionType::MOVIE, ActionSubType::NONE, "intro", true, CapElementType::GAME, -1},
             Case{ActionType::MOVIE, ActionSubType::PART, "lesson007", true, CapElementType::LESSON, 7},
             Case{ActionType::NONE, ActionSubType::NONE, "", false, CapElementType::GAME, 0},
             Case{ActionType::MOVIE, ActionSubType::NON_VISUAL, "cap1part4", false, CapElementType::GAME, 0},
         }) {
        SCOPED_TRACE(c.target);
        InterfaceAction action(c.type, c.target, c.sub);
        auto element = action.parseName();
        // Stops the test if a missing element was expected to exist, because the lines below read
        // from it.
        ASSERT_EQ(element != nullptr, c.hasElement);
        if (!element) continue;
        EXPECT_EQ(element->getElementType(), c.kind);
        EXPECT_EQ(element->getElementID(), c.number);
    }
}

TEST(InterfaceActionNameParserTest, DigitsOnlyTargetIsAnErrorNotACrash) {
    // Digits alone leave no name in front of the number, and the parser answers that with an
    // exception.
    InterfaceAction action(ActionType::GAME, "123");
    EXPECT_THROW(action.parseName(), std::out_of_range);
    // A number too long for 32 bits keeps the longest ending that fits.
    EXPECT_EQ(InterfaceActionNameParser::trailingNumber("g99999999999"), 999999999);
}

TEST(InterfaceActionTest, TextFormAndCloneAreIndependent) {
    EXPECT_EQ(InterfaceAction(ActionType::GAME, "cap1game3").toString(), "cap1game3 - GAME - NONE");
    CapitolList list(2);
    list[0] = act(ActionType::MOVIE, "cap1part1", ActionSubType::PART);
    list[1] = act(ActionType::NONE, "");
    CapitolList copy = list.Clone();
    ASSERT_EQ(copy.Length(), 2u);
    // The copy holds new action objects, not the same pointers, which is why changing its target
    // leaves the first list as it was.
    EXPECT_NE(copy[0].get(), list[0].get());
    copy[0]->target = "changed";
    EXPECT_EQ(list[0]->target, "cap1part1");
    EXPECT_EQ(copy[1]->type, ActionType::NONE);
    EXPECT_THROW(list[2], std::out_of_range);
}

// Opens one chapter of eight actions. By index: 0 and 1 are the movies of lesson 1, 2 is the intro
// of game 1, 3 is game 1, 4 is a place-holder, 5 is game 2, and 6 and 7 are place-holders. The
// tests below set currentIndex by these numbers.
class ActionListTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (const char* name : {"Start", "Interface", "Interface_Capitol", "VideoPlayer",
                                 "DifficultySelector", "cap1game1", "cap1game2"})
            SceneManager::registerScene(name, [](engine::Scene& s) { s.createObject("content"); });
        SceneManager::loadScene("Start");
        runtime->step();
        // lesson 1 (two movies), game 1 with its intro and place-holder, game 2 with the
        // difficulty choice, and two place-holders at the end.
        ActionList::AddCapitol({act(ActionType::MOVIE, "cap1intro1", ActionSubType::PART),
                                act(ActionType::MOVIE, "cap1part1", ActionSubType::PART),
                                act(ActionType::MOVIE, "cap1gameintro1", ActionSubType::GAME_INTRO),
                                act(ActionType::GAME, "cap1game1"), act(ActionType::NONE, ""),
                                act(ActionType::GAME, "cap1game2", ActionSubType::GAME_DIFICULTY),
                                act(ActionType::NONE, ""), act(ActionType::NONE, "")});
        // Index 0 is the chapter just added, which holds only if the static list was empty before.
        ActionList::currentChapterIndex = 0;
        // Takes out any request still waiting, so that a request found later comes from the test
        // itself.
        while (MovieConfig::Consume()) {
        }
    }
    // Needs a valid currentChapterIndex: currentChapter() throws for a negative one and gives null
    // for one past the end.
    ActionList& chapter() { return *ActionList::currentChapter(); }
    std::string settle() {
        runtime->stepFrames(3);
        return SceneManager::activeSceneName();
    }
};

TEST_F(ActionListTest, CurrentChapterNeedsAnOpenChapter) {
    // The two kinds of bad index differ: -1, no chapter open, throws, while 5, past the chapters
    // there are, gives null.
    ActionList::currentChapterIndex = -1;
    EXPECT_THROW(ActionList::currentChapter(), std::out_of_range);
    ActionList::currentChapterIndex = 5;
    EXPECT_EQ(ActionList::currentChapter(), nullptr);
}

TEST_F(ActionListTest, IndexMovesWithinTheList) {
    ActionList& c = chapter();
    EXPECT_EQ(c.getActionAt(-1), nullptr);
    // The valid indexes are 0 to 7, so 8 is the first one past the end.
    EXPECT_EQ(c.getActionAt(8), nullptr);
    c.currentIndex = 7;
    // At the last action there is nowhere to go: NextAction answers false and leaves the index
    // alone.
    EXPECT_FALSE(c.NextAction());
    EXPECT_EQ(c.currentIndex, 7);
    c.currentIndex = 20;
    EXPECT_EQ(c.CurrentAction()->type, ActionType::NONE) << "past the end: the last action";
    c.Reset();
    EXPECT_EQ(c.currentIndex, 0);
}

TEST_F(ActionListTest, ElementsFindTheirFirstAction) {
    ActionList& c = chapter();
    VirtualElement lesson1(CapElementType::LESSON, 1), game1(CapElementType::GAME, 1),
        game2(CapElementType::GAME, 2);
    EXPECT_EQ(c.getActionFromElement(&lesson1).target, "cap1intro1");
    // The intro at index 2 comes before the game itself at index 3, so choosing game 1 starts with
    // its intro.
    EXPECT_EQ(c.getActionFromElement(&game1).target, "cap1gameintro1");
    c.setCurrentActionFromElement(&game2);
    EXPECT_EQ(c.currentIndex, 5);
    VirtualElement lesson9(CapElementType::LESSON, 9);
    try {
        c.getActionFromElement(&lesson9);
        FAIL() << "no action matches lesson 9";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not find action with same definition as element!");
    }
    // A null element ends in the same kind of exception as one that matches nothing.
    EXPECT_THROW(c.getActionFromElement(nullptr), std::runtime_error);
    EXPECT_EQ(c.currentIndex, 5) << "a failed lookup leaves the index";
}

TEST_F(ActionListTest, MoviesBecomeRequestsForThePlayer) {
    struct Case {
        int index;
        std::string movie;
        bool controls;
    };
    for (const Case& k : {Case{1, "cap1part1.mp4", true}, Case{2, "cap1gameintro1.mp4", false}}) {
        SCOPED_TRACE(k.movie);
        // Each round starts outside the player, since a movie asked for inside VideoPlayer is
        // handed over in place instead of opening the scene.
        SceneManager::loadScene("Start");
        settle();
        chapter().currentIndex = k.index;
        // With false the action at currentIndex is carried out as it stands. With true the list
        // first moves on by one.
        chapter().ProccessAction(false);
        EXPECT_EQ(settle(), "VideoPlayer");
        // Consume also removes the request, so the next round cannot read this one again.
        auto request = MovieConfig::Consume();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->targetMovie, k.movie);
        // The lesson part shows the player's controls, and the game's intro does not.
        EXPECT_EQ(request->showControlUI, k.controls);
        EXPECT_TRUE(request->useActionListForNavigation);
        EXPECT_TRUE(request->skipable);
        EXPECT_TRUE(request->useLoadingScreen);
        // No scenes are named, because the player is told to ask the action list where to go next.
        EXPECT_TRUE(request->targetScene.empty());
        EXPECT_TRUE(request->prevScene.empty());
        EXPECT_FALSE(request->showRestartAndContinue);
        EXPECT_FALSE(request->hideBackButton);
        EXPECT_EQ(request->type, MovieConfig::MovieType::NORMAL);
    }
    EXPECT_TRUE(console.contains("Processing:cap1part1 - MOVIE - PART"));
    EXPECT_TRUE(console.contains("Action list processing called!"));
}

TEST_F(ActionListTest, MovieInsideThePlayerPlaysInPlace) {
    SceneManager::loadScene("VideoPlayer");
    settle();
    int handed = 0;
    ActionList::playRequestInPlace = [&] { ++handed; };
    chapter().currentIndex = 0;
    // Moves from index 0 to 1 before acting, which is why the request names cap1part1 and not
    // cap1intro1.
    chapter().ProccessAction(true);
    EXPECT_EQ(handed, 1);
    // The hook was called instead of a scene load, and the request is still waiting for the player
    // to take it.
    EXPECT_FALSE(Navigator::getInstance().isLoading());
    ASSERT_TRUE(MovieConfig::Exists());
    EXPECT_EQ(MovieConfig::Consume()->targetMovie, "cap1part1.mp4");
}

TEST_F(ActionListTest, GamesOpenTheirSceneOrTheDifficultyChoice) {
    chapter().currentIndex = 3;
    chapter().ProccessAction(false);
    EXPECT_EQ(settle(), "cap1game1");
    chapter().currentIndex = 5;
    chapter().ProccessAction(false);
    // The target names cap1game2, but GAME_DIFICULTY sends the user to the choice of difficulty
    // first.
    EXPECT_EQ(settle(), "DifficultySelector");
}

TEST_F(ActionListTest, PlaceHolderDoesNothingAndTheEndRestsOnTheLastRealAction) {
    chapter().currentIndex = 3;  // the game ends: its outro is waiting, the list moves onto the NONE
    chapter().ProccessAction(true);
    EXPECT_EQ(chapter().currentIndex, 4);
    EXPECT_EQ(settle(), "Start") << "a place-holder changes nothing";
    chapter().currentIndex = 6;
    chapter().ProccessAction(true);  // onto the last NONE
    chapter().ProccessAction(true);  // past the end
    // From 7 the list cannot go on, so it steps back over the place-holders at 7 and 6 to game 2
    // at 5, and the main interface opens.
    EXPECT_EQ(chapter().currentIndex, 5) << "the last real action";
    EXPECT_EQ(settle(), "Interface");
}

TEST_F(ActionListTest, GameWhoseSceneIsMissingIsReportedAndNothingChanges) {
    // This scene name is not among those registered in SetUp. The chapter is the second one, hence
    // index 1 below.
    ActionList::AddCapitol({act(ActionType::GAME, "cap9game9")});
    ActionList::currentChapterIndex = 1;
    chapter().ProccessAction(false);
    EXPECT_EQ(settle(), "Start");
    // A refused scene must not leave the navigator marked as loading.
    EXPECT_FALSE(Navigator::getInstance().isLoading());
    EXPECT_EQ(console.count(engine::LogType::Error, "no scene \"cap9game9\""), 1);
}

}  // namespace
