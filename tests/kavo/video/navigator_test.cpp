// Where the video player goes: the default navigator against the request and a recording
// stand-in for the chapter's action list.

#include "kavo/shell/Navigator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "kavo/video/ChapterNavigation.h"
#include "kavo/video/DefaultVideoPlayerNavigator.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::Navigation::Navigator;
using namespace KavoUtils::Interface::Video;

namespace {

class RecordingChapter : public IChapterNavigation {
public:
    bool open = true;
    bool blockingGame = false;
    std::vector<std::string> calls;
    bool hasCurrentChapter() override { return open; }
    bool currentActionIsBlockingGame() override { return blockingGame; }
    void ProccessAction(bool advance) override {
        calls.push_back(advance ? "ProccessAction(true)" : "ProccessAction(false)");
    }
    void moveBack() override { calls.push_back("moveBack"); }
};

// Registers small scenes holding just a camera under the names the navigator may load, so a test
// can tell from the active scene's name where it went. The chapter is a member, so the installed
// pointer stays valid throughout the test body.
class NavigatorTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (const char* name : {"VideoPlayer", "Interface", "Interface_Capitol", "Target", "Previous"})
            SceneManager::registerScene(
                name, [](Scene& s) { s.createObject("Main Camera")->addComponent<Camera>(); });
        ChapterNavigation::set(&chapter);
    }
    RecordingChapter chapter;
};

// Each row sets up a request and the chapter's answers, makes one navigator call, then checks both
// the moves asked of the chapter and the scene reached.
TEST_F(NavigatorTest, GoesWhereTheRequestAndTheChapterSay) {
    enum class Call { VideoDone, Continue, Skip, Back, Restart };
    struct Case {
        const char* what;
        bool actionList, loadingScreen, chapterOpen, blockingGame;
        const char* prevScene;
        Call call;
        std::vector<std::string> chapterCalls;
        const char* scene;  // the scene afterwards
    };
    // Compare the rows with an action list and a blocking game: end and continue make no move and
    // stay, while skip still gives "ProccessAction(true)". With blockingGame false, end and
    // continue make that same move.
    const Case cases[] = {
        {"end, no action list", false, true, true, false, "Previous", Call::VideoDone, {}, "Target"},
        {"end, no action list, no loading screen",
         false,
         false,
         true,
         false,
         "Previous",
         Call::VideoDone,
         {},
         "Target"},
        {"end of an outro before a place-holder",
         true,
         true,
         true,
         false,
         "",
         Call::VideoDone,
         {"ProccessAction(true)"},
         "VideoPlayer"},
        {"end of an outro before another game",
         true,
         true,
         true,
         true,
         "",
         Call::VideoDone,
         {},
         "VideoPlayer"},
        {"continue before another game", true, true, true, true, "", Call::Continue, {}, "VideoPlayer"},
        {"continue before a place-holder",
         true,
         true,
         true,
         false,
         "",
         Call::Continue,
         {"ProccessAction(true)"},
         "VideoPlayer"},
        {"end without an open chapter", true, true, false, false, "", Call::VideoDone, {}, "Target"},
        {"skip along the chapter",
         true,
         true,
         true,
         true,
         "",
         Call::Skip,
         {"ProccessAction(true)"},
         "VideoPlayer"},
        {"skip to the target", false, false, true, false, "Previous", Call::Skip, {}, "Target"},
        {"back to the chapter interface", true, true, true, false, "", Call::Back, {}, "Interface_Capitol"},
        {"back to the previous scene", false, true, true, false, "Previous", Call::Back, {}, "Previous"},
        {"restart replays the game",
         true,
         true,
         true,
         true,
         "",
         Call::Restart,
         {"moveBack", "ProccessAction(false)"},
         "VideoPlayer"},
        {"restart to the previous scene",
         false,
         true,
         true,
         false,
         "Previous",
         Call::Restart,
         {},
         "Previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from the player scene again, whatever scene the row before ended in.
        // The step lets the load take effect before the navigator object is created.
        SceneManager::loadScene("VideoPlayer");
        runtime->step();
        chapter.calls.clear();
        chapter.open = c.chapterOpen;
        chapter.blockingGame = c.blockingGame;
        auto& nav = Object::create("FullscreenPlayer")->addComponent<DefaultVideoPlayerNavigator>();
        // The navigator gets its request directly, with no player to read it. Create also leaves
        // the request pending, so it is consumed right after to keep it from a later reader.
        nav.config = MovieConfig::Create("c1o1g.mp4", "Target", c.prevScene, true, c.loadingScreen, false,
                                         false, c.actionList, MovieConfig::MovieType::NORMAL, false);
        MovieConfig::Consume();
        switch (c.call) {
            case Call::VideoDone:
                nav.videoDone();
                break;
            case Call::Continue:
                nav.doContinue();
                break;
            case Call::Skip:
                nav.doSkip();
                break;
            case Call::Back:
                nav.goBack();
                break;
            case Call::Restart:
                nav.doRestart();
                break;
        }
        // A scene load takes effect while stepping, so a few frames pass before the active scene's
        // name is compared.
        runtime->stepFrames(3);
        // The whole list is compared, so an extra, missing or swapped move fails the row. Restart
        // has to step back before it processes the action without advancing.
        EXPECT_EQ(chapter.calls, c.chapterCalls);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
    }
}

// With no chapter set and useLoadingScreen false, the end of the movie loads the target directly.
// The second videoDone must add nothing: the log line is counted and has to appear exactly once.
TEST_F(NavigatorTest, DirectLoadLogsTheRequestAndHappensOnce) {
    ChapterNavigation::set(nullptr);
    auto& nav = Object::create("FullscreenPlayer")->addComponent<DefaultVideoPlayerNavigator>();
    nav.config = MovieConfig::Create("logo.mp4", "Interface", "Interface", false, false, false, false, false,
                                     MovieConfig::MovieType::FORCED_TEMP_FILE, true);
    MovieConfig::Consume();
    nav.videoDone();
    nav.videoDone();
    // The text pins the whole description of the request. All five flags passed to Create are
    // false and the last argument is true, which shows up as hideBackButton.
    EXPECT_EQ(console.count(LogType::Log,
                            "Loading Interface {targetMovie: logo.mp4, targetScene: Interface, "
                            "prevScene: Interface, showRestartAndContinue: false, useLoadingScreen: "
                            "false, useActionListForNavigation: false, showControlUI: false, "
                            "skipable: false, type: FORCED_TEMP_FILE, hideBackButton: true}"),
              1);
    EXPECT_FALSE(console.contains("Loading:")) << "no Navigator, no loading screen";
    runtime->stepFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface");
}

// The request asks for the action list, but no chapter is set and both scene names are empty, so
// the menu is the last resort. With a target named, the table above expects that target instead.
TEST_F(NavigatorTest, ChapterMovieWithoutAnActionListGoesToTheMenu) {
    ChapterNavigation::set(nullptr);
    auto& nav = Object::create("FullscreenPlayer")->addComponent<DefaultVideoPlayerNavigator>();
    nav.config = MovieConfig::Create("cap1part1.mp4", "", "", true, true, true, false, true,
                                     MovieConfig::MovieType::NORMAL, false);
    MovieConfig::Consume();
    nav.videoDone();
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface");
}

}  // namespace
