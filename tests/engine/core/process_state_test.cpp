/*
 * Checks the process-wide reset registry by what its callbacks leave behind. Each test registers
 * named resets that append to one static log, clears the log, runs resetAll and compares the
 * entries under its own prefix. Both tests share the log, so clearing it before the run and
 * filtering it afterwards keep their results apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "support/Headless.h"

using engine::ProcessState;

namespace {

// What the resets registered below did, in order. Their names are unique to this file, so the
// registrations made by the engine itself run beside them untouched.
std::vector<std::string>& ran() {
    static std::vector<std::string> log;
    return log;
}
// A run may also include resets registered by the other test, so the log is narrowed to one prefix
// with the run order kept. Searching from position 0 matches at the start of a name or not at all.
std::vector<std::string> ran(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& name : ran())
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    return out;
}

TEST(ProcessStateTest, EachResetRunsOncePerRunLatestFirstAndANameKeepsItsFirstReset) {
    ProcessState::onReset("test.order.first", [] { ran().push_back("test.order.first"); });
    ProcessState::onReset("test.order.second", [] { ran().push_back("test.order.second"); });
    ProcessState::onReset("test.order.first", [] { ran().push_back("test.order.first again"); });
    ProcessState::onReset("test.order.empty", nullptr);
    ran().clear();
    ProcessState::resetAll();
    EXPECT_EQ(ran("test.order."), (std::vector<std::string>{"test.order.second", "test.order.first"}));
    // The log is not cleared here, so the expected list doubles: a run leaves the registrations in
    // place for the next one.
    ProcessState::resetAll();
    EXPECT_EQ(ran("test.order."), (std::vector<std::string>{"test.order.second", "test.order.first",
                                                            "test.order.second", "test.order.first"}));
    const auto names = ProcessState::names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test.order.first"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "test.order.empty"), 0);
}

TEST(ProcessStateTest, AFailingResetIsLoggedAndTheOthersStillRun) {
    kavotest::ConsoleCapture console;
    ProcessState::onReset("test.fail.before", [] { ran().push_back("test.fail.before"); });
    // Registered between the other two, it throws after "nested" has run and before "before" has,
    // so the log shows that the run goes on past the exception.
    ProcessState::onReset("test.fail.throws", [] { throw std::runtime_error("no way back"); });
    // A reset that reaches the reset of everything starts no second run.
    ProcessState::onReset("test.fail.nested", [] {
        ran().push_back("test.fail.nested");
        ProcessState::resetAll();
    });
    ran().clear();
    ProcessState::resetAll();
    EXPECT_EQ(ran("test.fail."), (std::vector<std::string>{"test.fail.nested", "test.fail.before"}));
    EXPECT_EQ(console.count(engine::LogType::Error, "resetting test.fail.throws failed: no way back"), 1);
}

}  // namespace
