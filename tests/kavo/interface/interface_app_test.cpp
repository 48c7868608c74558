// The interfaces in the running application, driven by scripts as a tester drives them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/Headless.h"

using kavotest::runKavo;
using kavotest::TempDir;

namespace {

// The stream is a temporary that closes at the end of its statement, so the whole text is on disk
// before the path is handed to a run. The file lies in the given temporary folder, so that folder
// has to outlive the run.
std::string writeScript(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.str() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

/// The demo product with an empty "games" map, so no game scene exists and a chapter is its
/// movies alone whatever games are built (the games have their own script tests).
std::string productWithoutGames(const TempDir& dir) {
    std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t games = text.find("\"games\"");
    // The map is taken to end at the first closing brace after its opening one, which holds while
    // its entries contain no braces of their own. For example, "games": {"a": "b"} becomes
    // "games": {}.
    const std::size_t open = text.find('{', games), close = text.find('}', open);
    // A single check after the three searches is enough, because a search that starts at npos
    // finds nothing and gives npos again. A product file that cannot be read leaves the text empty
    // and ends here too. The caller turns the empty path into a failed assertion.
    if (games == std::string::npos || open == std::string::npos || close == std::string::npos) return "";
    // Both braces are counted in the replaced length, hence the + 1.
    text.replace(open, close - open + 1, "{}");
    const std::string path = dir.str() + "/product.json";
    std::ofstream(path) << text;
    return path;
}

TEST(InterfaceAppTest, FirstRunThenAChapterPlayedToItsEnd) {
    TempDir dir;
    const std::string product = productWithoutGames(dir);
    ASSERT_FALSE(product.empty()) << "the demo product has a \"games\" map";
    std::string script =
        "expect-scene VideoPlayer 5\n"
        "expect-scene Interface 15\n"
        "expect-scene VideoPlayer 10\n"  // the intro, once per installation
        "wait 1.5\n"
        "click SkipButton\n"
        "expect-scene Interface 10\n"
        "wait 1\n"
        "click cap1\n"
        "expect-scene Interface_Capitol 10\n"
        "wait 1\n"
        "click lesson1\n"
        "click playButton\n"
        "expect-log \"Processing:cap1intro1 - MOVIE - PART\" 5\n"
        "expect-scene VideoPlayer 10\n";
    // Skip through the chapter: its intro and the six lessons (its games are left out of this product).
    for (const char* next : {"cap1part1", "cap1part2", "cap1part3", "cap1part4", "cap1part5", "cap1part6"})
        script += std::string("wait 1.5\nclick SkipButton\nexpect-log \"Processing:") + next +
                  " - MOVIE - PART\" 5\n";
    // The last lesson plays to its end, and the end of the chapter opens the menu.
    script +=
        "expect-log \"Chapter over; it rests on action 6 \\(cap1part6 - MOVIE - PART\\)\" 45\n"
        "expect-scene Interface 10\n"
        "expect-object cap1 active\n";
    // The data root is a fresh folder, so this run counts as a new installation and the script can
    // wait for the intro first. The whole script has to pass for the exit code to be 0.
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--product", product, "--script",
                      writeScript(dir, "chapter.txt", script), "--log-stdout"},
                     120);
    // Only the last 6000 characters are printed when the run fails. The size is compared first
    // because it is unsigned: for 500 characters, 500 - 6000 would wrap to a huge offset and
    // substr would throw, so the offset is 0 instead.
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
    EXPECT_EQ(r.output.find("Could not find action"), std::string::npos);
}

TEST(InterfaceAppTest, SettingsChangedInThePanelAreThereInTheNextRun) {
    // The three runs below share this folder as their data root. That is what carries the settings
    // from one run to the next, so it must not be renewed in between.
    TempDir dir;
    // The settings button sits behind the gate, so the script holds it for 2.2 seconds, a little
    // more than the two a full hold takes. The setting is printed after the panel has closed, so
    // the value is the applied one and not a choice still open in the panel.
    const std::string first = writeScript(dir, "first.txt",
                                          "expect-scene Interface 15\n"
                                          "expect-scene VideoPlayer 10\n"
                                          "wait 1.5\n"
                                          "click SkipButton\n"
                                          "expect-scene Interface 10\n"
                                          "wait 1\n"
                                          "down settingsButton\n"
                                          "wait 2.2\n"
                                          "up settingsButton\n"
                                          "wait 0.5\n"
                                          "click SFXVolumeSlider\n"
                                          "click LanguageOptionRight\n"
                                          "click ApplyButton\n"
                                          "wait 0.5\n"
                                          "expect-object SettingsContent inactive\n"
                                          "print-setting SFX_VOLUME\n");
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", first}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The click on the slider is expected to land in its middle, which stores half the volume.
    EXPECT_NE(r.output.find("SFX_VOLUME=0.5"), std::string::npos) << r.output;

    const std::string shot = dir.str() + "/settings.png";
    // This script has no step for the intro, since the first run has already played it. It waits
    // for the language en, which the first run chose with LanguageOptionRight, and changes nothing
    // itself, so the volume it prints can only come from the saved settings.
    const std::string second = writeScript(dir, "second.txt",
                                           "expect-log \"Language: en\" 5\n"
                                           "expect-scene Interface 15\n"
                                           "print-setting SFX_VOLUME\n"
                                           "wait 1\n"
                                           "expect-scene Interface\n"
                                           "down settingsButton\n"
                                           "wait 2.2\n"
                                           "up settingsButton\n"
                                           "wait 0.5\n"
                                           "screenshot " +
                                               shot + "\n");
    // The log is asked for on the output here because the check for intro.mp4 looks for something
    // absent. Without the log that check would pass whatever had been played.
    r = runKavo({"--headless", "--data-root", dir.str(), "--script", second, "--log-stdout"}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("SFX_VOLUME=0.5"), std::string::npos);
    EXPECT_EQ(r.output.find("intro.mp4"), std::string::npos) << "the intro played in the first run only";
    auto image = kavotest::readPng(shot);
    // Stops the test when no picture could be read, before pixels are taken from it.
    ASSERT_FALSE(image.empty());
    // The sound-effects slider shows the stored half: filled up to its middle (x 807), empty after.
    EXPECT_EQ(image.rgb(700, 320), 0x2dc653u);
    EXPECT_EQ(image.rgb(900, 320), 0xdee2e6u);

    // --lang picks the table of the run over the saved choice.
    r = runKavo({"--headless", "--data-root", dir.str(), "--lang", "ro", "--log-stdout", "--script",
                 writeScript(dir, "third.txt", "expect-log \"Language: ro\" 5\n")},
                30);
    // The saved language is en by now, so a log line with ro can only come from the command line.
    // The script holds nothing but that expectation, and its result arrives as the exit code.
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// A child's presses on the menu's way out and on the settings do nothing but ask for a grown-up;
// a grown-up holds the button. A product with the gate off quits on the first click, as before.
TEST(InterfaceAppTest, TheMenuKeepsItsWaysOutForAGrownUp) {
    TempDir dir;
    // These opening steps serve both products. They wait for the intro, so each run that uses them
    // needs a data root in which it has not played yet.
    const std::string start =
        "expect-scene Interface 15\n"
        "expect-scene VideoPlayer 10\n"
        "wait 1.5\n"
        "click SkipButton\n"
        "expect-scene Interface 10\n"
        "wait 1\n";
    // The child's part tries clicks, Escape and a hold of one second, which is only half of a full
    // one. Each must leave the menu open and the settings closed. Then 2.2 seconds on each button
    // open the settings and quit. The brackets in the expected log lines are escaped because they
    // are read as a pattern. The last line names a scene that does not exist, so it fails if the
    // application is still running to reach it.
    const std::string child = writeScript(dir, "child.txt",
                                          start +
                                              "click closeButton\n"
                                              "expect-log \"ask a grown-up \\(closeButton\\)\"\n"
                                              "click closeButton\n"
                                              "click closeButton\n"
                                              "key Escape\n"
                                              "down closeButton\n"
                                              "wait 1\n"
                                              "up closeButton\n"
                                              "click settingsButton\n"
                                              "expect-log \"ask a grown-up \\(settingsButton\\)\"\n"
                                              "wait 0.5\n"
                                              "expect-scene Interface\n"
                                              "expect-object SettingsContent inactive\n"
                                              "expect-object closeButtonGateHint active\n"
                                              "down settingsButton\n"
                                              "wait 2.2\n"
                                              "up settingsButton\n"
                                              "wait 0.5\n"
                                              "expect-object SettingsContent active\n"
                                              "click SettingsCloseButton\n"
                                              "wait 0.5\n"
                                              "down closeButton\n"
                                              "wait 2.2\n"
                                              "up closeButton\n"
                                              "wait 1\n"
                                              "expect-scene NoSuchScene 2\n");
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", child, "--log-stdout"}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
    EXPECT_NE(r.output.find("GrownUpGate: settingsButton held by a grown-up"), std::string::npos);
    EXPECT_NE(r.output.find("GrownUpGate: closeButton held by a grown-up"), std::string::npos);
    // Exit code 0 and the absence of this name belong together: an application that stayed open
    // would go on to the last line and report the scene it could not find.
    EXPECT_EQ(r.output.find("NoSuchScene"), std::string::npos) << "the held X quit before the last line";

    std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string on = "\"grownUpGate\": true";
    // The match is exact, down to the single space after the colon. The assertion also protects
    // the replacement below, which would throw if its position were npos.
    ASSERT_NE(text.find(on), std::string::npos) << "the demo product has the gate on";
    text.replace(text.find(on), on.size(), "\"grownUpGate\": false");
    const std::string product = dir.str() + "/ungated.json";
    std::ofstream(product) << text;
    // The first run has already played the intro in the other folder, so the opening steps would
    // wait there in vain for the VideoPlayer scene. A second data root makes this run a first one
    // again.
    TempDir other;
    // A plain click takes the place of the hold, and the same unreachable last line shows that the
    // application has quit.
    const std::string quick = writeScript(dir, "quick.txt",
                                          start +
                                              "click closeButton\n"
                                              "wait 1\n"
                                              "expect-scene NoSuchScene 2\n");
    r = runKavo(
        {"--headless", "--data-root", other.str(), "--product", product, "--script", quick, "--log-stdout"},
        60);
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
    EXPECT_EQ(r.output.find("NoSuchScene"), std::string::npos) << "the X quit at once";
    // With the gate off the click must act directly, so not even a refusal may be logged on the
    // way.
    EXPECT_EQ(r.output.find("ask a grown-up"), std::string::npos);
}

}  // namespace
