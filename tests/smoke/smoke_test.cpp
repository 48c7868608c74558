// Every scene of the application, started directly as a tester does (--scene), runs headless for
// a few seconds (a game ten) under random clicks and keys, and logs no error or exception.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "kavo/app/ShellScenes.h"
#include "support/Headless.h"

namespace {

bool isGameScene(const std::string& name) {
    return std::regex_match(name, std::regex("cap[0-9]+game[0-9]+"));
}

/// Clicks and keys for `seconds` of game time (ten clicks a second).
std::string randomInputScript(unsigned seed, int seconds) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 5.f);
    std::ostringstream s;
    s << "frames 5\n";
    for (int i = 0; i < seconds * 10; ++i) {
        s << "click " << x(rng) << " " << y(rng) << "\n";
        if (i % 10 == 9) s << "key Space\n";
        s << "wait 0.1\n";
    }
    return s.str();
}

class SmokeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SmokeTest, RunsUnderRandomInputWithoutErrors) {
    kavotest::TempDir dir;
    const std::string script = dir.str() + "/smoke.txt";
    // A game gets long enough to reach its later rounds and, often, its end.
    std::ofstream(script) << randomInputScript(7, isGameScene(GetParam()) ? 10 : 3);
    auto r = kavotest::runKavo({"--headless", "--data-root", dir.str(), "--scene", GetParam(), "--script",
                                script, "--log-stdout", "--seed", "7"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        for (const char* bad : {"Error: ", "Exception: ", "Assertion failed: "})
            EXPECT_NE(line.rfind(bad, 0), 0u) << GetParam() << ": " << line;
}

std::vector<std::string> scenesToRun() {
    // The registry is filled by the same function the app calls; Init is the start-up itself.
    KavoUtils::Interface::registerShellScenes(engine::Paths::assetsPath() + "/product/product.json");
    std::vector<std::string> names;
    for (const auto& name : engine::SceneManager::sceneNames())
        if (name != "Init") names.push_back(name);
    engine::SceneManager::reset();
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SmokeTest, ::testing::ValuesIn(scenesToRun()), [](const auto& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
