/*
 * Checks how Navigator turns requests into scene loads, whether they come through the event system
 * or straight through LoadLevel. With a loading screen template the view is covered first, then
 * the scene changes, and after uncovering the new scene's completion handlers run; without one the
 * load skips all of that. Each registered scene contains a listener that writes its scene's name
 * into the fixture's vector, which shows whose handler was called. The last fixture points the
 * connectivity probes at a local port that never answers, so that scenes can be loaded while the
 * check is still running.
 */
#include "kavo/shell/Navigator.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "kavo/net/ConnectivityChecker.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::LoadingScreen;
using KavoUtils::Interface::Events::NavigationEventParams;
using KavoUtils::Interface::Events::NavigationEventSystem;
using KavoUtils::Interface::Events::NavigationParamsPtr;
using KavoUtils::Interface::Navigation::Navigator;
using Target = NavigationEventParams::NavigationTargetType;
using Type = NavigationEventParams::EventType;

namespace {

/// Subscribes to the completion event while its scene starts, as a screen does.
struct CompletionListener : Component {
    // Points to the running test's vector and is null between tests, so a handler that is called
    // late writes nothing.
    static inline std::vector<std::string>* calls = nullptr;
    void start() override {
        // Taken when subscribing, not when the event arrives. By then the active scene is the new
        // one, and a handler left over from the old scene would look like one of its own.
        const std::string scene = SceneManager::activeSceneName();
        NavigationEventSystem::getInstance()->NavigationCompleteEvent.add(
            [scene](const NavigationParamsPtr& p) {
                if (calls) calls->push_back(scene + ":" + (p->type == Type::COMPLETE ? "COMPLETE" : "START"));
            });
    }
};

class NavigatorTest : public kavotest::HeadlessTest {
protected:
    // Leaves the template out, because two tests need a Navigator without one; the others call
    // useLoadingScreen() first.
    void SetUp() override {
        HeadlessTest::SetUp();
        CompletionListener::calls = &calls;
        // One builder serves all five names, since each listener asks for its scene's name when it
        // starts.
        for (const char* name : {"Start", "Interface_Capitol", "VideoPlayer", "cap1game1", "Interface"})
            SceneManager::registerScene(
                name, [](Scene& s) { s.createObject("listener")->addComponent<CompletionListener>(); });
        SceneManager::loadScene("Start");
        runtime->step();
    }
    void TearDown() override {
        // Cleared before the base fixture tears down, so nothing that happens there can reach the
        // vector.
        CompletionListener::calls = nullptr;
        HeadlessTest::TearDown();
    }
    void useLoadingScreen() {
        Navigator::getInstance().setLoadingScreenTemplate<LoadingScreen>(LoadingScreen::createTemplate());
    }
    // The dispatch is handled before it returns: with a template set, isLoading() is already true
    // after a request that maps to a scene.
    static void request(Target target, const std::string& name = "") {
        NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
            NavigationEventParams::Create(Type::START, target, name));
    }
    /// Steps until the Navigator is idle again (at most five seconds).
    void settle() {
        // At least one frame runs even when nothing is loading. A load that never ends leaves the
        // loop after 300 more frames, and the test's own checks then fail.
        runtime->step();
        for (int i = 0; i < 300 && Navigator::getInstance().isLoading(); ++i) runtime->step();
    }
    std::vector<std::string> calls;
};

// CAPITOL and MOVIE lead to fixed scenes, so "intro" has no say in which scene loads, while GAME
// takes the request's name as the scene's name. The cases run in sequence, each starting from the
// scene that the last one loaded.
TEST_F(NavigatorTest, TargetTypesMapToScenes) {
    useLoadingScreen();
    struct Case {
        Target target;
        std::string name, scene;
    };
    for (const Case& c :
         {Case{Target::CAPITOL, "", "Interface_Capitol"}, Case{Target::MOVIE, "intro", "VideoPlayer"},
          Case{Target::GAME, "cap1game1", "cap1game1"}}) {
        SCOPED_TRACE(c.scene);
        request(c.target, c.name);
        settle();
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
    }
}

TEST_F(NavigatorTest, SecondRequestInTheSameFrameIsRefusedButRecorded) {
    useLoadingScreen();
    request(Target::CAPITOL);
    // Sent without a frame in between, while the first load is still under way.
    request(Target::MOVIE, "second");
    EXPECT_EQ(console.count(
                  LogType::Warning,
                  "Could not load level VideoPlayer, because level: Interface_Capitol is already loading."),
              1);
    ASSERT_TRUE(Navigator::getInstance().currentNavParam);
    // The refused request still replaces currentNavParam. It now describes "second" although
    // Interface_Capitol is the scene being loaded, so it can't be used to tell which scene is
    // coming.
    EXPECT_EQ(Navigator::getInstance().currentNavParam->navigationTarget, "second");
    settle();
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface_Capitol");
}

TEST_F(NavigatorTest, MainEventLoadsNothing) {
    useLoadingScreen();
    request(Target::MAIN);
    // This is the stricter check: behind a loading screen a scene change takes longer than the
    // five frames below.
    EXPECT_FALSE(Navigator::getInstance().isLoading());
    runtime->stepFrames(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
}

TEST_F(NavigatorTest, OnlyTheNewScenesCompletionHandlersAreCalled) {
    useLoadingScreen();
    runtime->step();  // the Start scene's listener subscribes
    request(Target::CAPITOL);
    EXPECT_TRUE(Navigator::getInstance().isLoading());
    settle();
    // The listener of "Start" had subscribed as well, and its entry would read "Start:COMPLETE".
    // The single entry shows that its handler went away with its scene.
    EXPECT_EQ(calls, (std::vector<std::string>{"Interface_Capitol:COMPLETE"}));
    EXPECT_EQ(Navigator::getInstance().previouseScene, "Start");
    EXPECT_EQ(Object::find("LoadingScreen(Clone)"), nullptr) << "the loading screen destroys itself";
}

TEST_F(NavigatorTest, ALoadWithoutARequestCompletesAsMain) {
    useLoadingScreen();
    EXPECT_TRUE(Navigator::getInstance().LoadLevel("Interface"));
    settle();
    // LoadLevel was called with no request before it, so these parameters were made during the
    // load, with MAIN as their target.
    ASSERT_TRUE(Navigator::getInstance().currentNavParam);
    EXPECT_EQ(Navigator::getInstance().currentNavParam->type, Type::COMPLETE);
    EXPECT_EQ(Navigator::getInstance().currentNavParam->targetType, Target::MAIN);
    EXPECT_EQ(calls, (std::vector<std::string>{"Interface:COMPLETE"}));
}

TEST_F(NavigatorTest, WithoutATemplateTheLoadIsImmediateAndWarns) {
    // Kept by the test because handling the request changes this same object: its type goes from
    // START to COMPLETE during the dispatch.
    auto param = NavigationEventParams::Create(Type::START, Target::CAPITOL, "");
    NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(param);
    EXPECT_FALSE(Navigator::getInstance().isLoading());
    EXPECT_EQ(param->type, Type::COMPLETE);
    EXPECT_EQ(console.count(LogType::Warning, "without a loading screen"), 1);
    // Immediate means without covering; the new scene is checked after one more frame.
    runtime->step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface_Capitol");
    runtime->stepFrames(3);
    EXPECT_TRUE(calls.empty()) << "no completion event without a loading screen";
}

// The scene changes between 0.25 s and 0.6 s after the call, once the fade has covered the view.
// Loading lasts beyond that point, because it also includes uncovering.
TEST_F(NavigatorTest, ACoveredScreenHidesTheOldSceneBeforeTheLoad) {
    useLoadingScreen();
    Navigator::getInstance().LoadLevel("Interface");
    runtime->stepSeconds(0.25f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start") << "the load starts once the screen is covered";
    runtime->stepSeconds(0.35f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface");
    EXPECT_TRUE(Navigator::getInstance().isLoading()) << "still uncovering";
    settle();
    EXPECT_FALSE(Navigator::getInstance().isLoading());
}

TEST_F(NavigatorTest, ForcedLoadingScreenGoesAtTheNextChange) {
    useLoadingScreen();
    auto* forced = Navigator::getInstance().ShowLoadingScreenTillNextScene(true, true);
    ASSERT_NE(forced, nullptr);
    // A second call while a forced screen exists creates nothing and returns null, so callers must
    // check the result.
    EXPECT_EQ(Navigator::getInstance().ShowLoadingScreenTillNextScene(false, false), nullptr)
        << "one at a time";
    runtime->step();
    EXPECT_NE(Object::find("FORCED_LOADING_SCREEN"), nullptr);
    Navigator::getInstance().LoadLevel("Interface");
    // No frame runs after LoadLevel, so the forced screen must be gone by the time the call
    // returns.
    EXPECT_EQ(Object::find("FORCED_LOADING_SCREEN"), nullptr);
    settle();
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface");
}

// Without a template the call throws instead of falling back to an immediate load as LoadLevel
// does. With one it returns a non-null result and records the scene; no frame is stepped, so the
// load itself is not followed here.
TEST_F(NavigatorTest, DelayedLoadNeedsATemplate) {
    EXPECT_THROW(Navigator::getInstance().LoadScemeDelayed("Interface"), std::logic_error);
    useLoadingScreen();
    EXPECT_NE(Navigator::getInstance().LoadScemeDelayed("Interface"), nullptr);
    EXPECT_EQ(Navigator::getInstance().sceneToLoad(), "Interface");
}

TEST_F(NavigatorTest, EventSystemIsFreshInEveryScene) {
    useLoadingScreen();
    auto before = NavigationEventSystem::getInstance();
    int oldCalls = 0;
    // Subscribes to the first scene's event system. The count is 1 after the first request and
    // stays there after the second, which goes to the new scene's system.
    before->NavigationStartEvent.add([&](const NavigationParamsPtr&) { ++oldCalls; });
    request(Target::CAPITOL);
    EXPECT_EQ(oldCalls, 1);
    settle();
    auto after = NavigationEventSystem::getInstance();
    EXPECT_NE(before, after);
    EXPECT_NE(Object::find("NAVIGATION_EVENT_MANAGER"), nullptr);
    request(Target::MOVIE);
    EXPECT_EQ(oldCalls, 1) << "the old scene's subscriber was dropped with its scene";
    settle();
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
}

/// A TCP port that takes connections into its backlog and never answers, so every probe stalls
/// until its timeout.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port number asks the system for a free port, so the test can't collide with
        // one in use. getsockname() then reports which port was given.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // accept() is never called. The kernel completes connections into the backlog by itself,
        // so a client connects and then waits for a reply that doesn't come.
        listen(fd_, 16);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class NavigatorConnectivityTest : public NavigatorTest {
protected:
    void SetUp() override {
        NavigatorTest::SetUp();
        using KavoUtils::Data::Connectivity::ConnectivityChecker;
        // Has to outlast the 0.9 s that the first test steps through, even if frames ran no faster
        // than real time.
        ConnectivityChecker::ProbeTimeoutMs = 1500;
        Object* o = Object::create("CONFIG_DEBUG");
        // Inactive until all probe addresses lead to the silent port, so the configuration becomes
        // active with its addresses complete.
        o->setActive(false);
        auto& config = o->addComponent<KavoUtils::Interface::ProductConfig>();
        for (const char* name : ConnectivityChecker::PROBE_ADDRESS_NAMES) config.publisher[name] = port.url();
        o->setActive(true);
        useLoadingScreen();
        // Started after the configuration is active and the template is set, so each test begins
        // with the check under way.
        ConnectivityChecker::CheckInternet();
        runtime->step();
    }
    static bool checking() {
        using namespace KavoUtils::Data::Connectivity;
        return ConnectivityChecker::Status() == ConnectivityStatus::CHECKING;
    }
    // A member of the fixture, so it is already listening when SetUp asks for its address and
    // closes only after TearDown.
    SilentPort port;
};

TEST_F(NavigatorConnectivityTest, InterfaceWaitsCoveredUntilTheCheckEnds) {
    ASSERT_TRUE(checking());
    EXPECT_FALSE(Navigator::getInstance().canLoadInterface());
    Navigator::getInstance().LoadLevel("Interface");
    // The screen would have covered the view and loaded the scene by 0.6 s, so at 0.9 s only the
    // running check holds the load back.
    runtime->stepSeconds(0.9f);
    EXPECT_TRUE(checking());
    EXPECT_EQ(SceneManager::activeSceneName(), "Start") << "covered, waiting for the check";
    EXPECT_TRUE(Navigator::getInstance().isLoading());
    // The probes time out on the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Stepping frames doesn't make the probes time out sooner, so each pass sleeps 2 ms to let
    // real time go by. The deadline of 5 s is well past the 1.5 s timeout and ends the loop if the
    // check never does.
    while (checking() && std::chrono::steady_clock::now() < deadline) {
        runtime->step();
        usleep(2000);
    }
    EXPECT_FALSE(checking());
    settle();
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface");
    EXPECT_EQ(calls, (std::vector<std::string>{"Interface:COMPLETE"}));
}

TEST_F(NavigatorConnectivityTest, OtherScenesLoadWhileTheCheckRuns) {
    ASSERT_TRUE(checking());
    request(Target::CAPITOL);
    settle();
    // Without this check the test would prove little, since the load could have waited for the
    // probes. It needs the load to finish within 1.5 s of real time.
    EXPECT_TRUE(checking()) << "the check is still running";
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface_Capitol");
}

}  // namespace
