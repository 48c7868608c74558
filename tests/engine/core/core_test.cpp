/*
 * Drives a headless runtime one step at a time and checks when component callbacks, destruction,
 * routines, timed calls, scene loads and event handlers take effect. Recorder components write
 * "tag:callback" strings through a global pointer into the fixture's log, and the lifecycle tests
 * compare that log with an exact sequence. What happens inside a call is checked before the next
 * step, and deferred work after it, so moving a step changes what a test proves. The fixture
 * starts each of its tests in scene "A"; tests that change the global time scale set it back to 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Points at the running fixture's log between SetUp and TearDown and is null otherwise; rec() then
// drops what it is given.
std::vector<std::string>* g_log = nullptr;

// Logs its callbacks in the order they arrive. Update and lateUpdate are logged for the first
// frame only, so stepping further does not lengthen the expected sequences.
class Recorder : public Component {
public:
    std::string tag = "r";
    int updates = 0;

protected:
    void rec(const char* what) {
        if (g_log) g_log->push_back(tag + ":" + what);
    }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    // The post-increment lets the first call see 0 and log; later calls only count.
    void update() override {
        if (updates++ == 0) rec("update");
    }
    // The counter is 1 only from the first update until the second, so this logs once, provided
    // that lateUpdate follows update within a frame.
    void lateUpdate() override {
        if (updates == 1) rec("late");
    }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
};

class CoreTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_log = &log;
        SceneManager::registerScene("A", [](Scene& s) { s.createObject("inA"); });
        SceneManager::registerScene("B", [](Scene& s) { s.createObject("inB"); });
        // A load takes effect at the end of a frame, so the step below is needed to make "A"
        // active before the test body runs. Without it, objects a test creates would be replaced
        // along with the old scene.
        SceneManager::loadScene("A");
        runtime->step();
    }
    // The base teardown runs while g_log is still set, so callbacks raised by it find a live
    // vector. Clearing the pointer afterwards keeps it from outliving the log member.
    void TearDown() override {
        HeadlessTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

// On an active object awake and enable run inside addComponent, while start waits for the next
// step. Switching the object off and on repeats disable and enable but not awake or start, and the
// deferred destroy adds disable before destroy.
TEST_F(CoreTest, LifecycleRunsInOrder) {
    Object* o = Object::create("o");
    o->addComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));
    runtime->step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:late"}));
    o->setActive(false);
    o->setActive(true);
    Object::destroy(o);
    runtime->step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:late",
                                             "r:disable", "r:enable", "r:disable", "r:destroy"}));
}

// Adding a component to an inactive object runs no callback at all, not even awake; the whole
// sequence begins with activation.
TEST_F(CoreTest, InactiveObjectAwakesOnActivation) {
    Object* o = Object::create("o");
    o->setActive(false);
    o->addComponent<Recorder>();
    runtime->step();
    EXPECT_TRUE(log.empty());
    o->setActive(true);
    runtime->step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:late"}));
}

TEST_F(CoreTest, DestructionIsDeferredButSeenAtOnce) {
    Object* parent = Object::create("parent");
    Object* child = Object::create("child", parent);
    auto& rec = child->addComponent<Recorder>();
    // Handles turn false as soon as destroy() is called on the parent, for the child and its
    // component as well. Raw pointers can still be read until the step ends, which is why
    // child->name() is allowed below.
    Handle<Object> hp = parent->handle();
    Handle<Object> hc = child->handle();
    Handle<Recorder> hr = rec.handle<Recorder>();
    runtime->step();
    log.clear();

    Object::destroy(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(Object::find("parent"), nullptr);
    EXPECT_TRUE(log.empty()) << "onDestroy runs at the end of the frame, not inside destroy()";
    EXPECT_EQ(child->name(), "child") << "the memory stays valid until the end of the frame";
    runtime->step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:disable", "r:destroy"}));
}

TEST_F(CoreTest, ComponentDestroyedAloneLeavesItsObject) {
    Object* o = Object::create("o");
    auto& rec = o->addComponent<Recorder>();
    // The lookup stops finding the component at once, but the component list is checked only after
    // the step, when the deferred removal has happened.
    Component::destroy(&rec);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    runtime->step();
    EXPECT_EQ(o->components().size(), 0u);
    EXPECT_TRUE(o->handle());
}

// A throwing update does not disable its component: three steps give three calls and three logged
// exceptions.
TEST_F(CoreTest, ExceptionInAComponentIsLoggedAndTheLoopGoesOn) {
    struct Thrower : Component {
        int calls = 0;
        void update() override {
            ++calls;
            throw std::runtime_error("boom");
        }
    };
    auto& t = Object::create("t")->addComponent<Thrower>();
    runtime->stepFrames(3);
    EXPECT_EQ(t.calls, 3);
    EXPECT_EQ(console.count(LogType::Exception, "boom"), 3);
}

TEST_F(CoreTest, FindAndComponentsByTypeName) {
    Object* root = Object::create("root");
    Object* a = Object::create("a", root);
    Object::create("b", a)->addComponent<Recorder>();
    EXPECT_EQ(Object::find("b"), a->child(0));
    EXPECT_EQ(root->findChild("a/b"), a->child(0));
    EXPECT_NE(a->child(0)->getComponent("Recorder"), nullptr);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 1u);
    // Switching off "a" hides its child "b" too: find() skips it, and getComponentsInChildren
    // returns it only when passed true.
    a->setActive(false);
    EXPECT_EQ(Object::find("b"), nullptr);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>(true).size(), 1u);
}

// The template is inactive, so its own Recorder never awakes and the log holds only the clone's
// entries. The clone takes over the inactive state, the tag and the children; only the root's name
// gets the "(Clone)" suffix.
TEST_F(CoreTest, InstantiateCopiesComponentsAndNamesTheClone) {
    Object* tpl = Object::create("Star");
    tpl->setActive(false);
    tpl->addComponent<Recorder>().tag = "copy";
    Object::create("Ray", tpl);
    Object* clone = Object::instantiate(*tpl, Vec3{2, 3, 0});
    EXPECT_EQ(clone->name(), "Star(Clone)");
    EXPECT_FALSE(clone->activeSelf());
    ASSERT_NE(clone->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(clone->getComponent<Recorder>()->tag, "copy");
    EXPECT_EQ(clone->findChild("Ray")->name(), "Ray");
    EXPECT_EQ(clone->transform().position(), (Vec3{2, 3, 0}));
    clone->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"copy:awake", "copy:enable"}));
}

TEST_F(CoreTest, TransformComposesWithParent) {
    Object* p = Object::create("p");
    p->transform().setLocalPosition({1, 1, 0});
    p->transform().setLocalRotation(90);
    p->transform().setLocalScale({2, 2, 1});
    Object* c = Object::create("c", p);
    // Scale applies first, then rotation, then the parent's position: (1,0) doubles to (2,0),
    // turns by 90 degrees to (0,2), and moves by (1,1) to (1,3).
    c->transform().setLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 3, 1e-5);
    c->transform().setPosition({5, 5, 0});
    EXPECT_NEAR(c->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 5, 1e-5);
    // Detaching keeps the world position, so the local x becomes 5. Under the parent it was 2, as
    // (5,5) less (1,1) is (4,4), turned back (4,-4), halved (2,-2).
    c->setParent(nullptr);
    EXPECT_NEAR(c->transform().localPosition().x, 5, 1e-5);
}

// ---- routines

Routine waitGame(float s, bool& done) {
    co_await seconds(s);
    done = true;
}

TEST_F(CoreTest, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale, wait, expectedUnscaled;
    };
    // One second of game time takes 1 / scale unscaled seconds: 2 at scale 0.5, and 0.5 at scale
    // 2.
    for (const Case c : {Case{1, 1, 1}, Case{0.5f, 1, 2}, Case{2, 1, 0.5f}}) {
        SCOPED_TRACE(c.scale);
        Time::setTimeScale(c.scale);
        bool done = false;
        auto& host = Object::create("host")->addComponent<Recorder>();
        host.startRoutine(waitGame(c.wait, done));
        // The loop gives up after 5 unscaled seconds, so a wait that never ends fails the check
        // instead of hanging the run.
        const double start = Time::unscaledTime();
        while (!done && Time::unscaledTime() - start < 5) runtime->step();
        EXPECT_TRUE(done);
        // A routine resumes only during a step, so the end may overshoot the exact time; 2/60 s,
        // about 0.033, is allowed.
        EXPECT_NEAR(Time::unscaledTime() - start, c.expectedUnscaled, 2.0 / 60);
    }
    Time::setTimeScale(1);
}

Routine waitReal(float s, bool& done) {
    co_await realtime(s);
    done = true;
}

// At scale 0 game time stands still, so only a wait measured on the real clock can finish. The
// lower bound checks that it did not finish early.
TEST_F(CoreTest, RealtimeWaitIgnoresTheTimeScale) {
    Time::setTimeScale(0);
    bool done = false;
    auto& host = Object::create("host")->addComponent<Recorder>();
    host.startRoutine(waitReal(0.05f, done));
    const double start = Time::realtimeSinceStartup();
    while (!done && Time::realtimeSinceStartup() - start < 2) runtime->step();
    EXPECT_TRUE(done);
    EXPECT_GE(Time::realtimeSinceStartup() - start, 0.05);
    Time::setTimeScale(1);
}

Routine frames(std::vector<std::string>& out) {
    out.push_back("f" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    out.push_back("f" + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    out.push_back("end" + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    out.push_back("end" + std::to_string(Time::frameCount()));
}

// The routine runs up to its first wait inside startRoutine, hence the entry for frame f. The
// first step resumes it in f+1 and again at the end of that same frame. Waiting for the end of a
// frame while already there means the end of the next one, f+2.
TEST_F(CoreTest, FrameWaitsResumeInTheirFrames) {
    auto& host = Object::create("host")->addComponent<Recorder>();
    std::vector<std::string> out;
    const auto f = Time::frameCount();
    host.startRoutine(frames(out));
    runtime->stepFrames(3);
    auto n = [&](std::uint64_t k) { return std::to_string(f + k); };
    EXPECT_EQ(out, (std::vector<std::string>{"f" + n(0), "f" + n(1), "end" + n(1), "end" + n(2)}));
}

Routine inner(std::vector<int>& out) {
    out.push_back(1);
    co_await nextFrame();
    out.push_back(2);
}
// When inner() finishes, this continues in the same step, so 2 and 3 appear together. The
// condition then holds it until the caller has added a fourth element.
Routine outer(std::vector<int>& out) {
    co_await inner(out);
    out.push_back(3);
    co_await until([&] { return out.size() >= 4; });
    out.push_back(5);
}

TEST_F(CoreTest, NestedRoutinesAndUntil) {
    auto& host = Object::create("host")->addComponent<Recorder>();
    std::vector<int> out;
    host.startRoutine(outer(out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    runtime->step();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    runtime->step();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    out.push_back(4);
    runtime->step();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Never returns by itself, so it ends only through its host or stopRoutine. The counter is a
// reference and must outlive the routine.
Routine forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await nextFrame();
    }
}

// Each counter reaches 3 after two steps: one tick inside startRoutine and one per step.
// Destroying the host is deferred, yet its routine gets no further tick in the step that follows.
TEST_F(CoreTest, RoutinesStopWithTheirHostAndOnRequest) {
    auto& a = Object::create("a")->addComponent<Recorder>();
    auto& b = Object::create("b")->addComponent<Recorder>();
    int ta = 0, tb = 0;
    a.startRoutine(forever(ta));
    const RoutineId id = b.startRoutine(forever(tb));
    runtime->stepFrames(2);
    EXPECT_EQ(ta, 3);
    Object::destroy(&a.object());
    b.stopRoutine(id);
    runtime->stepFrames(3);
    EXPECT_EQ(ta, 3);
    EXPECT_EQ(tb, 3);
}

// The wait comes first so that the exception is raised while the runtime resumes the routine, not
// inside startRoutine.
Routine throwsLater() {
    co_await nextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(CoreTest, ExceptionInARoutineIsLogged) {
    auto& host = Object::create("host")->addComponent<Recorder>();
    host.startRoutine(throwsLater());
    runtime->stepFrames(2);
    EXPECT_EQ(console.count(LogType::Exception, "routine failed"), 1);
}

// ---- timed calls

TEST_F(CoreTest, TimedCallsRunOnceRepeatAndCancel) {
    auto& host = Object::create("host")->addComponent<Recorder>();
    int once = 0, repeated = 0, cancelled = 0;
    host.invoke("once", 0.5f, [&] { ++once; });
    // The first delay is 0.1 s and the interval after it 0.25 s.
    host.invokeRepeating("tick", 0.1f, 0.25f, [&] { ++repeated; });
    host.invoke("never", 0.3f, [&] { ++cancelled; });
    EXPECT_TRUE(host.isInvoking("never"));
    host.cancelInvoke("never");
    EXPECT_FALSE(host.isInvoking("never"));
    runtime->stepSeconds(0.4f);
    EXPECT_EQ(once, 0);
    runtime->stepSeconds(0.2f);
    EXPECT_EQ(once, 1);
    runtime->stepSeconds(0.5f);  // 1.1 s: ticks at 0.1, 0.35, 0.6, 0.85, 1.1
    EXPECT_EQ(repeated, 5);
    // Without a name this cancels all the calls of the host, so a further second adds no ticks.
    host.cancelInvoke();
    runtime->stepSeconds(1);
    EXPECT_EQ(repeated, 5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(CoreTest, TimedCallsOfADestroyedHostNeverRun) {
    auto& host = Object::create("host")->addComponent<Recorder>();
    int calls = 0;
    host.invoke("x", 0.1f, [&] { ++calls; });
    Object::destroy(&host.object());
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(calls, 0);
}

// ---- scenes

TEST_F(CoreTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    Object::create("temp");
    // The request leaves "A" active until the step ends; then "temp", which belongs to "A", goes
    // with it.
    SceneManager::loadScene("B");
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    runtime->step();
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_NE(Object::find("inB"), nullptr);
    EXPECT_EQ(Object::find("temp"), nullptr);
}

TEST_F(CoreTest, BackgroundLoadFinishesOnALaterFrameAndSurvivorsMoveAlong) {
    Object* keeper = Object::create("keeper");
    auto& rec = keeper->addComponent<Recorder>();
    Object::dontDestroyOnLoad(keeper);
    Object* gone = Object::create("gone");
    Handle<Object> goneHandle = gone->handle();

    // Asked for from inside a frame, as a component does: done on the next frame, not this one.
    struct Asker : Component {
        std::shared_ptr<SceneLoad> load;
        // The guard makes the request once only; without it each further update would ask for
        // another load.
        void update() override {
            if (!load) load = SceneManager::loadSceneAsync("B");
        }
    };
    auto& asker = Object::create("asker")->addComponent<Asker>();
    runtime->step();
    // Copied out before the next step, because asker lives in scene "A" and does not survive the
    // change.
    std::shared_ptr<SceneLoad> load = asker.load;
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    runtime->step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_FALSE(goneHandle);
    EXPECT_EQ(Object::find("keeper"), keeper);
    const int before = rec.updates;
    runtime->step();
    EXPECT_GT(rec.updates, before) << "a surviving object keeps updating";
}

// Both forms of loading log one error each, hence the count of 2, and the active scene stays. The
// asynchronous form also returns null.
TEST_F(CoreTest, UnknownSceneIsAnError) {
    EXPECT_EQ(SceneManager::loadSceneAsync("Nope"), nullptr);
    SceneManager::loadScene("Nope");
    runtime->step();
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    EXPECT_EQ(console.count(LogType::Error, "Nope"), 2);
}

// ---- events

TEST(EventTest, AddRemoveAndRaiseDuringChanges) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and so sees the id
    // assigned further down, before the event is raised.
    EventId second = 0;
    const EventId first = e.add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.remove(second);  // removed during raising: not called afterwards
        // A handler added while the event is being raised waits for the next raise: "late" is
        // missing from the first result and is the only one left in the second.
        e.add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    int key = 0;
    // Only the address of key matters; it lets removeKey() drop the handler without its id.
    e.add([&](int v) { calls.push_back("k" + std::to_string(v)); }, &key);
    EXPECT_TRUE(e.hasSubscribers());
    e.invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "k1"}));
    e.remove(first);
    e.removeKey(&key);
    calls.clear();
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

}  // namespace

namespace {
using namespace engine;

// Taking the pointer by value gives the routine its own copy, and the lambda holds another, so a
// leaked or doubly released one would show in the use count.
Routine holdsShared(std::shared_ptr<int> value, bool& done) {
    auto positive = [value] { return *value > 0; };  // named: see Routine.h
    co_await until(positive);
    co_await nextFrame();
    done = true;
}

struct Host : Component {};

// Routines may take owning parameters and await lambdas that own copies of them: each is
// released exactly once, whether the routine ends or its host goes first.
TEST_F(CoreTest, RoutineParametersAndAwaitedLambdasAreReleasedOnce) {
    auto value = std::make_shared<int>(0);
    bool finished = false, abandoned = false;
    auto& a = Object::create("a")->addComponent<Host>();
    auto& b = Object::create("b")->addComponent<Host>();
    a.startRoutine(holdsShared(value, finished));
    b.startRoutine(holdsShared(value, abandoned));
    runtime->step();
    EXPECT_GT(value.use_count(), 1);
    // The host goes while its routine still waits on a value of 0, so raising the value to 1
    // afterwards can finish only the other routine.
    Object::destroy(&b.object());
    *value = 1;
    // One step sees the condition hold, the next passes nextFrame(), and the third is spare. A use
    // count of 1 then means that only the test's own pointer is left.
    runtime->stepFrames(3);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(abandoned);
    EXPECT_EQ(value.use_count(), 1);
}
// A subscriber destroyed before the event is raised is never reached: its handler would use a
// freed `this` (the address sanitizer build catches that).
struct Listener : Component {
    std::vector<int>* heard = nullptr;
    int value = 0;
    // The handler reads heard and value when the event is raised, not when it subscribes, so heard
    // must be set before then.
    void listen(Event<int>& e) {
        subscribe(e, [this](int v) { heard->push_back(v + value); });
    }
};

// Raising 1 reaches both listeners (101, 201). After the immediate destruction 2 reaches only
// keeper (102), and 3 reaches nobody, although keeper's component is only marked for removal.
TEST_F(CoreTest, ASubscriptionEndsWithItsSubscriber) {
    Event<int> e;
    std::vector<int> heard;
    Object* keeper = Object::create("keeper");
    Object* leaver = Object::create("leaver");
    for (auto [o, value] : {std::pair{keeper, 100}, std::pair{leaver, 200}}) {
        auto& l = o->addComponent<Listener>();
        l.heard = &heard;
        l.value = value;
        l.listen(e);
    }
    e.invoke(1);
    Object::destroyImmediate(leaver);
    EXPECT_EQ(e.subscriberCount(), 1u);
    e.invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{101, 201, 102}));
    Component::destroy(keeper->getComponent<Listener>());  // deferred, but gone for the event at once
    e.invoke(3);
    EXPECT_FALSE(e.hasSubscribers());
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
