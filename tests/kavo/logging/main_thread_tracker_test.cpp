#include <gtest/gtest.h>

#include <thread>

#include "LoggingFixture.h"
#include "engine/core/Object.h"
#include "kavo/logging/MainThreadTracker.h"

using namespace kavotest;
using namespace KavoUtils::Common::Logging;
using KavoUtils::Common::ThreadTracker::MainThreadTracker;

namespace {

class MainThreadTrackerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        recorder = std::make_shared<RecordingLogger>();
        KAVOLogger::RegisterLogger(recorder);
    }
    void TearDown() override {
        KAVOLogger::RemoveLogger(recorder);
        HeadlessTest::TearDown();
    }
    int count(const std::string& level, const std::string& needle) const {
        int n = 0;
        for (const auto& e : recorder->entries())
            n += e.level == level && e.message.find(needle) != std::string::npos;
        return n;
    }
    std::shared_ptr<RecordingLogger> recorder;
};

}  // namespace

// The recorded main thread is process-wide, so its whole life is one sequence of steps.
TEST_F(MainThreadTrackerTest, RecordsTheFirstThreadAndReportsMisuse) {
    // Nothing recorded yet: a warning, and the answer defaults to true, on any thread.
    EXPECT_TRUE(MainThreadTracker::IsMainThread());
    EXPECT_EQ(count("warning", "No main thread is recorded"), 1);
    bool onWorker = false;
    std::thread([&] { onWorker = MainThreadTracker::IsMainThread(); }).join();
    EXPECT_TRUE(onWorker);

    engine::Object::create("GlobalInit")->addComponent<MainThreadTracker>();
    EXPECT_TRUE(MainThreadTracker::IsMainThread());
    std::thread([&] { onWorker = MainThreadTracker::IsMainThread(); }).join();
    EXPECT_FALSE(onWorker);
    EXPECT_TRUE(recorder->entries().size() == 2u) << "no report once a thread is recorded";

    // A second tracker on the same thread is harmless and says so.
    engine::Object::create("Second")->addComponent<MainThreadTracker>();
    EXPECT_EQ(count("log", "added more than once"), 1);
    EXPECT_TRUE(MainThreadTracker::IsMainThread());

    // One created on another thread is an error; the recorded thread stays.
    std::thread([] { engine::Object::create("Worker")->addComponent<MainThreadTracker>(); }).join();
    EXPECT_EQ(count("error", "different thread"), 1);
    EXPECT_TRUE(MainThreadTracker::IsMainThread());
}
