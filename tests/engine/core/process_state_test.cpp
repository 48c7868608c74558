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
std::vector<std::string> ranHere() {
    std::vector<std::string> out;
    for (const auto& name : ran())
        if (name.rfind("test.", 0) == 0) out.push_back(name);
    return out;
}

TEST(ProcessStateTest, EachResetRunsOncePerRunLatestFirstAndANameKeepsItsFirstReset) {
    ProcessState::onReset("test.first", [] { ran().push_back("test.first"); });
    ProcessState::onReset("test.second", [] { ran().push_back("test.second"); });
    ProcessState::onReset("test.first", [] { ran().push_back("test.first again"); });
    ProcessState::onReset("test.empty", nullptr);
    ran().clear();
    ProcessState::resetAll();
    EXPECT_EQ(ranHere(), (std::vector<std::string>{"test.second", "test.first"}));
    ProcessState::resetAll();
    EXPECT_EQ(ranHere(),
              (std::vector<std::string>{"test.second", "test.first", "test.second", "test.first"}));
    const auto names = ProcessState::names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test.first"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "test.empty"), 0);
}

TEST(ProcessStateTest, AFailingResetIsLoggedAndTheOthersStillRun) {
    kavotest::ConsoleCapture console;
    ProcessState::onReset("test.before", [] { ran().push_back("test.before"); });
    ProcessState::onReset("test.throws", [] { throw std::runtime_error("no way back"); });
    // A reset that reaches the reset of everything starts no second run.
    ProcessState::onReset("test.nested", [] {
        ran().push_back("test.nested");
        ProcessState::resetAll();
    });
    ran().clear();
    ProcessState::resetAll();
    EXPECT_EQ(ranHere(), (std::vector<std::string>{"test.nested", "test.before"}));
    EXPECT_EQ(console.count(engine::LogType::Error, "resetting test.throws failed: no way back"), 1);
}

}  // namespace
