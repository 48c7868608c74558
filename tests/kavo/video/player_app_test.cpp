// The player as a tester opens it: `kavo --scene VideoPlayer` plays the player's own test
// request (the demo's cap1part2.mp4, with every control) and a script drives it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/Headless.h"

namespace {

TEST(PlayerAppTest, TestRequestShowsItsControlsAndContinueLeavesForTheMenu) {
    kavotest::TempDir dir;
    const std::string shot = dir.str() + "/player.png";
    const std::string script = dir.str() + "/script.txt";
    std::ofstream(script) << "expect-scene VideoPlayer 5\n"
                             "wait 1.5\n"
                             "expect-object ButtonFrame active\n"
                             "expect-object RestartButton active\n"
                             "expect-object ContinueButton active\n"
                             "expect-object BackButton inactive\n"
                             "expect-object SkipButton inactive\n"
                             "screenshot " +
                                 shot +
                                 "\n"
                                 // The continue button, in world units.
                                 "click 2.0 -1.6\n"
                                 "expect-log \"Loading:Interface\" 3\n"
                                 "expect-scene Interface 5\n";
    auto r = kavotest::runKavo({"--headless", "--data-root", dir.str(), "--scene", "VideoPlayer", "--script",
                                script, "--log-stdout"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("Error playing video"), std::string::npos) << r.output;
    auto image = kavotest::readPng(shot);
    ASSERT_FALSE(image.empty());
    // The lesson's jungle-green sky beside its title (video colours are not exact), and the green
    // continue button.
    auto near = [](unsigned got, unsigned want) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)) > 16) return false;
        return true;
    };
    EXPECT_TRUE(near(image.rgb(100, 40), 0x9be08c)) << std::hex << image.rgb(100, 40);
    EXPECT_EQ(image.rgb(640 + 133, 360 + 107 - 30), 0x2a9d8fu) << std::hex << image.rgb(773, 437);
}

}  // namespace
