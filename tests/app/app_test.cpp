// The kavo executable as a user or a script runs it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "support/Headless.h"

using kavotest::runKavo;
using kavotest::TempDir;

namespace {

// The file name is fixed, so a second call with the same directory overwrites the first script,
// and tests that look for "script.txt:2" in a message rely on it. The temporary stream closes at
// the end of its statement, so the text is on disk before the app is run.
std::string writeScript(const TempDir& dir, const std::string& text) {
    const std::string path = dir.str() + "/script.txt";
    std::ofstream(path) << text;
    return path;
}

TEST(AppTest, HelpAndVersionExitAtOnce) {
    auto help = runKavo({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-root DIR"), std::string::npos);
    auto version = runKavo({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("kavo "), std::string::npos);
}

// Exit codes tell the kinds of failure apart across these tests: 2 for a bad command line, script
// or product file, 1 for a script line that fails while running, and 3 for a data folder already
// in use.
TEST(AppTest, BadCommandLinesFailBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The cases cover an unknown option, a missing value, values out of range or outside a fixed
    // choice, two options that exclude each other, and one option that depends on another.
    for (const Case& c :
         {Case{{"--frobnicate"}, "unknown option --frobnicate"},
          Case{{"--data-root"}, "option --data-root needs a value"},
          Case{{"--seed", "-4"}, "--seed takes a non-negative whole number"},
          Case{{"--lang", "fr"}, "--lang takes ro or en"},
          Case{{"--renderer", "vulkan"}, "--renderer takes auto, software or opengl"},
          Case{{"--headless", "--window"}, "cannot be combined"},
          Case{{"--record", "f.ppm", "--record-fps", "0"}, "--record-fps takes a whole number"},
          Case{{"--record", "f.ppm", "--record-seconds", "-1"}, "--record-seconds takes a number"},
          Case{{"--record-scene", "cap1game1"}, "need --record FILE"}}) {
        SCOPED_TRACE(c.message);
        auto r = runKavo(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("VERSION:"), std::string::npos) << "nothing started";
    }
}

TEST(AppTest, MalformedScriptLineIsNamedBeforeStart) {
    TempDir dir;
    struct Case {
        std::string script, message;
    };
    for (const Case& c :
         {Case{"wait 1\nfly away\n", "script.txt:2: unknown command 'fly'"},
          Case{"frames many\n", "script.txt:1: expected a number"},
          Case{"key NoSuchKey\n", "script.txt:1: unknown key"},
          Case{"expect-object x sideways\n", "expected 'active' or 'inactive'"},
          Case{"# comment\n\nclick 1\nclick 1 2 3\n", "script.txt:4: wrong number of arguments"}}) {
        SCOPED_TRACE(c.message);
        auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", writeScript(dir, c.script)});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("VERSION:"), std::string::npos);
    }
}

TEST(AppTest, MalformedProductFileIsNamedAndNothingStarts) {
    TempDir dir;
    const std::string product = dir.str() + "/product.json";
    // The object is never closed, so parsing itself fails. The next content is well-formed JSON
    // with a number where a string belongs, which has to be caught by a separate check with its
    // own message.
    std::ofstream(product) << "{ \"PRODUCT_NAME\": 12 ";
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--product", product});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("product file " + product + ": malformed JSON"), std::string::npos) << r.output;
    std::ofstream(product, std::ios::trunc) << "{ \"PRODUCT_NAME\": 12 }";
    r = runKavo({"--headless", "--data-root", dir.str(), "--product", product});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("\"PRODUCT_NAME\" must be a string"), std::string::npos) << r.output;
    // A product name is a folder name: one with a path in it would put the app's files elsewhere.
    std::ofstream(product, std::ios::trunc) << "{ \"PRODUCT_NAME\": \"../../../Desktop\" }";
    // The data root is one level deeper here so that an escape can be seen. From root/data/kavo
    // the three steps up in the name lead to the temporary directory itself, which is where the
    // check for a Desktop folder looks. The quit script ends the run should the name be accepted.
    r = runKavo({"--headless", "--data-root", dir.str() + "/root", "--product", product, "--script",
                 writeScript(dir, "quit\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("\"PRODUCT_NAME\" must be a plain name"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Desktop"));
}

// Two instances on one data folder would each overwrite the other's settings.
TEST(AppTest, ASecondInstanceOnTheSameDataFolderExitsAndCallsTheFirstForward) {
    TempDir dir;
    const std::string ready = dir.str() + "/ready.png";
    // The first instance takes a screenshot once it has reached its scene, and the test uses that
    // file as the signal that it is up. It then waits for the log message that the second start
    // should cause, so its exit code tells whether it was called forward.
    const std::string first =
        writeScript(dir, "expect-scene VideoPlayer 10\nscreenshot " + ready +
                             "\nexpect-log \"another start of the app asked for this window\" 30\n");
    // runKavo returns only when the app has ended, so the first instance needs a thread of its
    // own. If an assertion below leaves the test early, the future's destructor still waits for
    // that thread, before the directory and script text it refers to are destroyed.
    auto running = std::async(std::launch::async, [&] {
        return runKavo({"--headless", "--data-root", dir.str(), "--script", first});
    });
    // Polls for up to 300 * 100 ms = 30 seconds.
    for (int i = 0; i < 300 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(std::filesystem::exists(ready)) << "the first instance did not start";

    // Written under another name because writeScript() would overwrite the script that the first
    // instance was given.
    const std::string second = dir.str() + "/second.txt";
    std::ofstream(second) << "quit\n";
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", second});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.output.find("kavo: the app is already running on "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("VERSION:"), std::string::npos) << "nothing started";
    const auto firstRun = running.get();
    EXPECT_EQ(firstRun.exitCode, 0) << "the first instance heard the second: " << firstRun.output;

    // Once the first has ended, the folder is free again.
    r = runKavo({"--headless", "--data-root", dir.str(), "--script", second});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(AppTest, ScriptRunsStartUpToTheMenuAndTakesAScreenshot) {
    TempDir dir;
    const std::string shot = dir.str() + "/menu.png";
    // On a fresh data folder the menu scene comes up and then gives way to the intro, so the
    // script expects VideoPlayer twice and has to skip the intro before it can look at the menu
    // buttons.
    const std::string script = writeScript(dir,
                                           "expect-scene VideoPlayer 5\n"
                                           "expect-log \"Loading:VideoPlayer\"\n"
                                           "expect-scene Interface 10\n"
                                           "expect-scene VideoPlayer 10\n"  // the intro of a first run
                                           "wait 1\n"
                                           "click SkipButton\n"
                                           "expect-scene Interface 10\n"
                                           "wait 1\n"
                                           "expect-object cap1 active\n"
                                           "screenshot " +
                                               shot +
                                               "\n"
                                               "click cap2\n"
                                               "key Escape\n"
                                               "frames 2\n");
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", script, "--log-stdout"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Start-up in its order: the version, the logo requested, then the main interface.
    const auto version = r.output.find("VERSION:0.1.0");
    const auto right = r.output.find("Client has right version.");
    const auto loading = r.output.find("Loading:VideoPlayer");
    // These must be assertions that stop the test: npos is the largest value of its type, so a
    // missing later message would otherwise pass the order checks below.
    ASSERT_NE(version, std::string::npos);
    ASSERT_NE(right, std::string::npos);
    ASSERT_NE(loading, std::string::npos);
    EXPECT_LT(version, right);
    EXPECT_LT(right, loading);

    auto image = kavotest::readPng(shot);
    ASSERT_FALSE(image.empty());
    // The pixel checks below use fixed coordinates and exact colours, so a change to the menu's
    // layout, palette or picture size has to be carried over here.
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.rgb(40, 300), 0x87ceebu) << "the sky of the menu, not the loading screen";
    EXPECT_EQ(image.rgb(220, 417), 0xe63946u) << "the first chapter's button";
    EXPECT_EQ(image.rgb(640, 700), 0x6abf4bu) << "the ground";
}

// Returns full paths in a set, so that a caller can take one listing before a run and another
// after it and tell which file is new.
std::set<std::string> generalLogs(const TempDir& dir) {
    std::set<std::string> logs;
    std::error_code ec;
    // With the error code, opening a folder that does not exist gives an empty range instead of an
    // exception, and the result is then an empty set.
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data/kavo/KAVO", ec))
        if (e.path().filename().string().rfind("GENERAL_", 0) == 0) logs.insert(e.path().string());
    return logs;
}

TEST(AppTest, StartUpMessagesOfACorruptSettingsFileReachTheLogFile) {
    TempDir dir;
    const std::string script = writeScript(dir, "expect-scene VideoPlayer 5\n");
    // The first run creates the folders and settings files that are spoilt below. Its own log is
    // listed afterwards so that it can be told from the log of the second run.
    ASSERT_EQ(runKavo({"--headless", "--data-root", dir.str(), "--script", script}).exitCode, 0);
    const auto before = generalLogs(dir);
    // Both copies of the settings spoilt: the file in the documents and the preference store.
    std::ofstream(dir.path() / "Documents/KAVO/settings.sav") << "garbage";
    std::ofstream(dir.path() / "config/kavo/KAVO/preferences.json") << "not json{{";
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::string log;
    // Reads the log that was not there before the second run. Should there be several new ones,
    // the last in path order is kept.
    for (const std::string& path : generalLogs(dir))
        if (!before.count(path)) log = (std::stringstream() << std::ifstream(path).rdbuf()).str();
    ASSERT_FALSE(log.empty()) << "no general log file of the second run";
    // Position 9 leaves room for just the nine characters before the closing bracket, so any
    // message written earlier would push this match further in.
    EXPECT_EQ(log.find("]Assets: "), 9u) << "the run's first message (where its assets are) opens the file";
    EXPECT_NE(log.find("]VERSION:"), std::string::npos);
    // The three warnings follow the order of the fallbacks: the settings file is tried first, then
    // the preference store, and only when both have failed is a new file announced.
    const auto standalone =
        log.find("[WARNING] Failed to read SaveFile settings using StandaloneSaveFileIO.");
    const auto store = log.find("[WARNING] PreferenceStore: ");
    const auto fresh = log.find(
        "[WARNING] Failed to read SaveFile settings using any available method. Will create new file!");
    ASSERT_NE(standalone, std::string::npos) << log.substr(0, 2000);
    ASSERT_NE(store, std::string::npos);
    ASSERT_NE(fresh, std::string::npos);
    EXPECT_LT(standalone, store);
    EXPECT_LT(store, fresh);
}

/// The demo product with `count` chapters, made from its own chapters in turn.
std::string productWithChapters(const TempDir& dir, int count) {
    std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
    const std::string text = (std::stringstream() << in.rdbuf()).str();
    const auto begin = text.find("\"chapters\"");
    const auto open = text.find('[', begin);
    // The chapter objects of the list, by matching braces.
    std::vector<std::string> chapters;
    // Despite its name, close holds the position where the current chapter object opens. The scan
    // starts just after the list's opening bracket.
    std::size_t at = open + 1, close = open;
    for (int depth = 0; at < text.size(); ++at) {
        // Only an outermost brace marks a start, and only its partner ends the chapter. For {a{b}}
        // the depth goes 1, 2, 1, 0 and the whole text is stored once. The scan looks at raw
        // characters, so braces inside strings must balance.
        if (text[at] == '{' && depth++ == 0) close = at;
        if (text[at] == '}' && --depth == 0) chapters.push_back(text.substr(close, at - close + 1));
        // Brackets of arrays inside a chapter are passed over because the depth is not 0 there.
        // Stopping here leaves the position on the list's own closing bracket, which the output
        // below copies along with the rest of the file.
        if (text[at] == ']' && depth == 0) break;
    }
    std::string list;
    // The index wraps round: with 4 chapters in the source, a count of 6 takes 0, 1, 2, 3, 0, 1.
    // The source list must hold at least one chapter, or the remainder would divide by zero.
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + chapters[i % chapters.size()];
    const std::string path = dir.str() + "/product" + std::to_string(count) + ".json";
    std::ofstream(path) << text.substr(0, open + 1) << list << text.substr(at);
    return path;
}

TEST(AppTest, TheMenuShowsEveryChapterOfTheProduct) {
    TempDir dir;
    // The intro of a first run would cover the menu.
    ASSERT_EQ(runKavo({"--headless", "--data-root", dir.str(), "--scene", "Interface", "--script",
                       writeScript(dir, "set-setting PLAYED_INTRO true\n")})
                  .exitCode,
              0);
    // All runs share one data folder, so the intro setting stored above holds for each of them.
    for (int count : {1, 4, 6, 9}) {
        SCOPED_TRACE(std::to_string(count) + " chapters");
        std::string script = "expect-scene Interface 5\nwait 0.5\n";
        for (int i = 1; i <= count; ++i) script += "expect-object cap" + std::to_string(i) + " active\n";
        // The script is meant to fail on its last line. For a count of 4 it checks cap1 to cap4
        // and then asks for cap5; since a failing line ends the run with its own message, the
        // message about cap5 also shows that the first four checks passed.
        script += "expect-object cap" + std::to_string(count + 1) + "\n";  // fails: no more buttons
        auto r =
            runKavo({"--headless", "--data-root", dir.str(), "--product", productWithChapters(dir, count),
                     "--scene", "Interface", "--script", writeScript(dir, script)});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("expect-object: no object named 'cap" + std::to_string(count + 1) + "'"),
                  std::string::npos)
            << r.output;
        // The last chapter's button opens its chapter.
        script = "expect-scene Interface 5\nwait 0.5\nclick cap" + std::to_string(count) +
                 "\nexpect-scene Interface_Capitol 5\n";
        r = runKavo({"--headless", "--data-root", dir.str(), "--product", productWithChapters(dir, count),
                     "--scene", "Interface", "--script", writeScript(dir, script)});
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

TEST(AppTest, FailingExpectationExitsNonZeroNamingTheLine) {
    TempDir dir;
    struct Case {
        std::string script, message;
    };
    // These scripts are well formed and fail only while running, hence exit code 1 and not 2. The
    // waits that are bound to run out are kept short, at 0.5 and 0.3.
    for (const Case& c :
         {Case{"expect-scene Interface 10\nexpect-scene Nowhere 0.5\n",
               "script.txt:2: expect-scene: the active scene is 'Interface', not 'Nowhere'"},
          Case{"expect-log \"never said\" 0.3\n", "script.txt:1: expect-log: no log message matched"},
          Case{"expect-scene Interface 10\nexpect-object cap9\n",
               "script.txt:2: expect-object: no object named"},
          Case{"expect-scene Interface 10\nclick Nobody\n",
               "script.txt:2: click: no active object named 'Nobody'"}}) {
        SCOPED_TRACE(c.message);
        auto r = runKavo({"--headless", "--data-root", dir.str(), "--script", writeScript(dir, c.script)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(AppTest, SceneOptionStartsInTheNamedScene) {
    TempDir dir;
    auto r = runKavo({"--headless", "--data-root", dir.str(), "--scene", "Interface", "--script",
                      writeScript(dir, "expect-scene Interface 3\nexpect-object cap1\n")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // No script is given, so the run has to end by itself; a headless run that did start would go
    // on until interrupted.
    r = runKavo({"--headless", "--data-root", dir.str(), "--scene", "Atlantis"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--scene Atlantis: there is no such scene"), std::string::npos) << r.output;
}

TEST(AppTest, HeadlessRunKeepsRunningUntilInterrupted) {
    TempDir dir;
    // SIGTERM after two seconds: the app was still running then, and quits cleanly with 0.
    const std::string cmd = "timeout --preserve-status -s TERM 2 '" + std::string(KAVO_BINARY) +
                            "' --headless --data-root '" + dir.str() + "' >/dev/null 2>&1; echo $?";
    const auto start = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[16] = {};
    ASSERT_NE(fgets(buf, sizeof buf, p), nullptr);
    pclose(p);
    // The time has to be checked as well, because an app that quit at once with 0 would print the
    // same text. The limit allows 100 ms less than the two seconds.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_EQ(std::string(buf), "0\n");
}

// The two runs are separate processes that share only the data folder, so the values printed by
// the second must have come from storage.
TEST(AppTest, SettingsSetInOneRunAreThereInTheNext) {
    TempDir dir;
    auto first = runKavo({"--headless", "--data-root", dir.str(), "--scene", "Interface", "--script",
                          writeScript(dir, "set-setting SFX_VOLUME 0.3\nset-setting OFFLINE_VIDEO true\n")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto second = runKavo({"--headless", "--data-root", dir.str(), "--scene", "Interface", "--script",
                           writeScript(dir, "print-setting SFX_VOLUME\nprint-setting OFFLINE_VIDEO\n")});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // This is a substring match, so a longer form such as 0.30000001 would pass too.
    EXPECT_NE(second.output.find("SFX_VOLUME=0.3"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("OFFLINE_VIDEO=true"), std::string::npos) << second.output;
}

TEST(AppTest, ScriptSettingsKeepTheStoresChecks) {
    TempDir dir;
    struct Case {
        std::string line, message;
    };
    // The lines have the right form for a script, so they are refused only when they run, with
    // exit code 1. The cases are a number the store does not accept, text where a number is
    // needed, and a setting that scripts may not change.
    for (const Case& c :
         {Case{"set-setting SFX_VOLUME 7", "script.txt:1: set-setting:"},
          Case{"set-setting SFX_VOLUME loud", "SFX_VOLUME takes a number, not 'loud'"},
          Case{"set-setting RESOLUTION 1x1", "no setting named 'RESOLUTION' can be set from a script"}}) {
        SCOPED_TRACE(c.line);
        auto r = runKavo({"--headless", "--data-root", dir.str(), "--scene", "Interface", "--script",
                          writeScript(dir, c.line + "\n")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
