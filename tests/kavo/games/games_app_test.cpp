// Each game played in the running application from its chapter's screen, to a win and to a loss,
// by the scripts beside this file (they also run by hand: kavo --headless --seed N --script F).
// The demo's connectivity probes have no service to reach here; their failures are expected.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/Headless.h"

namespace {

struct GameRun {
    const char* script;
    const char* seed;
};

class GamesAppTest : public ::testing::TestWithParam<GameRun> {};

TEST_P(GamesAppTest, ScriptPlaysThrough) {
    kavotest::TempDir dir;
    const std::string script = std::string(KAVO_SOURCE_DIR) + "/tests/kavo/games/scripts/" + GetParam().script;
    auto r = kavotest::runKavo({"--headless", "--data-root", dir.str(), "--seed", GetParam().seed, "--script",
                                script, "--log-stdout"},
                               150);
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Error: Test for ", 0) == 0) continue;  // a connectivity probe with nothing to reach
        for (const char* bad : {"Error: ", "Exception: ", "Assertion failed: "})
            EXPECT_NE(line.rfind(bad, 0), 0u) << GetParam().script << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GamesAppTest,
                         ::testing::Values(GameRun{"connect_win.txt", "1"}, GameRun{"connect_loss.txt", "1"},
                                           GameRun{"pie_clock_win.txt", "1"}, GameRun{"pie_clock_loss.txt", "1"}),
                         [](const auto& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
