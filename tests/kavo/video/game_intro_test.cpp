// The games' intro movies the build records from the games: one for every game scene of the demo
// product in both languages, showing the game itself (not a title card on a flat colour), and
// playing to their end.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/platform/Paths.h"
#include "engine/video/MediaPlayer.h"
#include "support/Headless.h"

namespace {

using engine::MediaPlayer;

std::string introOf(const std::string& scene) {
    return std::regex_replace(scene, std::regex("game([0-9]+)$"), "gameintro$1") + ".mp4";
}

/// The demo product's movie folder of `language` ("movies/ro"), under the contents folder.
std::string movieFolder(const std::string& language) {
    std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
    return nlohmann::json::parse(in)["movies"].value(language, std::string());
}

class GameIntroTest : public kavotest::HeadlessTest {};

TEST_F(GameIntroTest, EveryGameSceneHasItsIntroInBothLanguages) {
    std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
    const auto product = nlohmann::json::parse(in);
    ASSERT_FALSE(product["games"].empty());
    for (const auto& [scene, kind] : product["games"].items())
        for (const char* language : {"ro", "en"}) {
            ASSERT_FALSE(movieFolder(language).empty()) << "the product names no " << language << " movies";
            const auto path =
                std::filesystem::path(engine::Paths::contentsPath()) / movieFolder(language) / introOf(scene);
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path << " (" << kind << ")";
        }
}

TEST_F(GameIntroTest, TheIntroShowsTheGameAndPlaysToItsEnd) {
    // The pie clock's intro: its kitchen, not the flat orange of a title card.
    auto& player = engine::Object::create("screen")->addComponent<MediaPlayer>();
    int frames = 0, finishes = 0, errors = 0;
    player.firstFrame.add([&] { ++frames; });
    player.finished.add([&] { ++finishes; });
    player.error.add([&](engine::MediaError, const std::string&) { ++errors; });
    player.open(engine::Paths::contentsPath() + "/" + movieFolder("ro") + "/cap3gameintro5.mp4");
    ASSERT_TRUE(pump([&] { return player.isPrepared(); }, 10)) << "the intro does not open";
    EXPECT_GT(player.duration(), 5.0);
    player.seek(2.0);
    player.play();
    ASSERT_TRUE(pump([&] { return frames > 0 && player.position() > 2.2; }, 10));
    ASSERT_NE(player.framePixels(), nullptr);
    std::set<unsigned> colours;
    long titleOrange = 0;
    const int w = player.frameWidth(), h = player.frameHeight();
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const std::uint8_t* p = player.framePixels() + y * player.framePitch() + x * 4;
            const unsigned rgb = (p[0] << 16) | (p[1] << 8) | p[2];
            colours.insert(rgb & 0xe0e0e0);
            titleOrange += kavotest::channelDistance(rgb, 0xf4a261) < 24;
        }
    EXPECT_GT(colours.size(), 20u) << "a game's picture has many colours";
    EXPECT_LT(titleOrange, static_cast<long>(w / 4) * (h / 4) / 4) << "mostly the title card's orange";
    // The end: seeked to a second before it, it finishes.
    player.seek(player.duration() - 1.0);
    ASSERT_TRUE(pump([&] { return finishes > 0; }, 10));
    EXPECT_EQ(errors, 0);
}

/// Runs the build's recording script for the connect game with `script`; returns its exit code
/// and what it printed.
kavotest::ProcessResult recordIntro(const std::string& script, const std::string& out,
                                    const std::string& env) {
    const std::string command = env + " bash " + std::string(KAVO_SOURCE_DIR) +
                                "/tools/assets/record_intro.sh " + KAVO_BINARY + " cap1game1 connect " +
                                script + " " + engine::Paths::contentsPath() + " " + out + "/ro.mp4 " + out +
                                "/en/en.mp4 'Capitolul 1 - Jocul 1' 'Chapter 1 - Game 1' 12 2>&1";
    kavotest::ProcessResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST_F(GameIntroTest, AFailedRecordingKeepsThePreviousIntroOrMakesATitleCard) {
    kavotest::TempDir dir;
    const std::string failing = dir.str() + "/fails.txt", endless = dir.str() + "/endless.txt";
    std::ofstream(failing) << "# Run with --seed 1 --chapter 1.\nexpect-scene Nowhere 0.5\n";
    std::ofstream(endless) << "# Run with --seed 1 --chapter 1.\nwait 600\n";

    // No intro yet and a script that fails: title cards in both languages, and the build goes on.
    auto r = recordIntro(failing, dir.str(), "");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("warning: the intro of cap1game1 (connect) could not be recorded"),
              std::string::npos)
        << r.output;
    for (const char* file : {"/ro.mp4", "/en/en.mp4"})
        EXPECT_TRUE(std::filesystem::file_size(dir.path().string() + file) > 0) << file;

    // A previous intro and an app that never gets there: the intro stays as it was.
    std::ofstream(dir.str() + "/ro.mp4") << "previous";
    r = recordIntro(endless, dir.str(), "KAVO_INTRO_TIMEOUT=3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("did not finish within 3 s"), std::string::npos) << r.output;
    std::ifstream kept(dir.str() + "/ro.mp4");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "previous");
}

}  // namespace
