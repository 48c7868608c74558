// Each game played in the running application by the scripts in scripts/ beside this file: every
// `<kind>_win.txt`, `<kind>_loss.txt` (and any other end a game has), each run with the options
// its first line names ("# Run with --seed 1 --chapter 3."), so it also runs by hand.
// The demo's connectivity probes have no service to reach here; their failures are expected.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Headless.h"

namespace {

struct GameRun {
    std::string script;
    std::vector<std::string> options;
};

void PrintTo(const GameRun& run, std::ostream* out) {
    *out << run.script;
    for (const auto& o : run.options) *out << " " << o;
}

const std::string kScripts = std::string(KAVO_SOURCE_DIR) + "/tests/kavo/games/scripts/";

/// The options a script's first line names: "# Run with --seed 1 --chapter 3." gives both.
std::vector<std::string> optionsOf(const std::string& path) {
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    std::smatch m;
    std::vector<std::string> options;
    if (!std::regex_search(first, m, std::regex("^# Run with ((?:--[a-z-]+ [^ .]+ ?)+)"))) return options;
    std::istringstream words(m[1].str());
    for (std::string w; words >> w;) options.push_back(w);
    return options;
}

std::vector<GameRun> scripts() {
    std::vector<GameRun> runs;
    for (const auto& entry : std::filesystem::directory_iterator(kScripts))
        if (entry.path().extension() == ".txt")
            runs.push_back({entry.path().filename().string(), optionsOf(entry.path().string())});
    std::sort(runs.begin(), runs.end(),
              [](const GameRun& a, const GameRun& b) { return a.script < b.script; });
    return runs;
}

class GamesAppTest : public ::testing::TestWithParam<GameRun> {};

TEST_P(GamesAppTest, ScriptPlaysThrough) {
    ASSERT_FALSE(GetParam().options.empty())
        << GetParam().script << ": the first line must name its options (\"# Run with --seed 1 ...\")";
    kavotest::TempDir dir;
    std::vector<std::string> args = {
        "--headless", "--data-root", dir.str(), "--script", kScripts + GetParam().script, "--log-stdout"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    auto r = kavotest::runKavo(args, 150);
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Error: Test for ", 0) == 0) continue;  // a connectivity probe with nothing to reach
        for (const char* bad : {"Error: ", "Exception: ", "Assertion failed: "})
            EXPECT_NE(line.rfind(bad, 0), 0u) << GetParam().script << ": " << line;
    }
}

TEST(GamesScriptsTest, EveryGameHasAWinAndALossScript) {
    // The kinds this build has are the folders under kavo/games/.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KAVO_SOURCE_DIR) + "/kavo/games")) {
        if (!entry.is_directory()) continue;
        const std::string kind = entry.path().filename().string();
        ASSERT_TRUE(std::filesystem::exists(kScripts + kind + "_win.txt")) << kind << "_win.txt";
        // A game without a way to lose says so at the top of its win script.
        std::ifstream win(kScripts + kind + "_win.txt");
        std::string header, line;
        while (std::getline(win, line) && line.rfind('#', 0) == 0) header += line + " ";
        if (header.find("cannot be lost") == std::string::npos) {
            EXPECT_TRUE(std::filesystem::exists(kScripts + kind + "_loss.txt")) << kind << "_loss.txt";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GamesAppTest, ::testing::ValuesIn(scripts()), [](const auto& info) {
    std::string name = info.param.script;
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
