/*
 * Runs the platform services against a real Linux system: shell children are started, small files
 * written, and process-wide settings changed and read back. A child process is followed from
 * start() through line handlers and wait() to its collected output and exit code; the handlers
 * fill vectors under a mutex, as they may run while the test thread reads them. Much of the rest
 * is checked through the captured console, where a failed request must leave an error line and the
 * old state in place. Several tests clear the console first, so that their counts cover just the
 * calls that follow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/FreeSpace.h"
#include "engine/platform/NativeMessageBox.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "support/Headless.h"

using namespace engine;

namespace {

class PlatformTest : public kavotest::HeadlessTest {};

TEST_F(PlatformTest, ChildProcessOutputAndExitCode) {
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
        // The child's own exit status, or 128 plus the signal number if a signal ended it, so a
        // kill with signal 9 gives 137.
        int code;
    };
    // In the third row the word after the script becomes $0, so "$@" holds the three words behind
    // it, and printf repeats its format once for each.
    const Case cases[] = {
        {{"-c", "echo one; echo two; echo oops >&2; exit 3"}, "one\ntwo\n", "oops\n", 3},
        {{"-c", "printf 'no newline'"}, "no newline", "", 0},
        // The argument arrives as one word: nothing in it is read by a shell of ours.
        {{"-c", "printf '%s|' \"$@\"", "sh", "a b", "$(rm -rf /)", ";"}, "a b|$(rm -rf /)|;|", "", 0},
        {{"-c", "kill -9 $$"}, "", "", 128 + 9},
    };
    for (const Case& c : cases) {
        ChildProcess p;
        std::mutex m;
        std::vector<std::string> lines;
        p.onStdout([&](const std::string& line) {
            std::lock_guard g(m);
            lines.push_back(line);
        });
        ASSERT_TRUE(p.start("sh", c.args)) << c.args[1];
        // wait() comes before the output is read: the text and the lines are expected to be
        // complete once it returns, which is why lines is compared below without the lock.
        EXPECT_EQ(p.wait(), c.code) << c.args[1];
        EXPECT_EQ(p.exitCode(), c.code);
        EXPECT_EQ(p.standardOutput(), c.out) << c.args[1];
        EXPECT_EQ(p.standardError(), c.err) << c.args[1];
        EXPECT_FALSE(p.isRunning());
        if (c.out == "one\ntwo\n") {
            // Lines arrive without their newline, and the "oops" written to standard error must
            // not turn up among them.
            EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
        }
    }
}

// Uses a file as a handshake. The child prints a first reading and then blocks until the file
// exists, so the test can look at what has arrived while the child is surely still running.
TEST_F(PlatformTest, ChildProcessCarriageReturnEndsALineWhenAsked) {
    // A meter redrawn in place: each reading must arrive while the program still runs.
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends);
        // The process id keeps runs side by side apart. A file left from an earlier run would
        // release the child too early, so it is removed before the start.
        const std::string go =
            (std::filesystem::temp_directory_path() / ("kavo-cr-" + std::to_string(getpid()))).string();
        std::filesystem::remove(go);
        ChildProcess p;
        p.setCarriageReturnEndsLine(ends);
        std::mutex m;
        std::vector<std::string> lines;
        p.onStderr([&](const std::string& line) {
            std::lock_guard g(m);
            lines.push_back(line);
        });
        ASSERT_TRUE(p.start("sh", {"-c",
                                   "printf '10\\r' >&2; while [ ! -e \"$0\" ]; do sleep 0.01; done; "
                                   "printf '20\\r\\n\\n30\\r40\\n' >&2",
                                   go}));
        // A deadline, so that a reading that never comes fails the check below instead of hanging
        // the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        auto heardFirst = [&] {
            std::lock_guard g(m);
            return !lines.empty();
        };
        while (ends && !heardFirst() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // With the option off no waiting is needed: the child has sent no newline yet and cannot
        // until the file appears, so there is no finished line to hear.
        EXPECT_EQ(heardFirst(), ends) << "the first reading arrives before the program ends";
        // Creating the file releases the child; the temporary stream closes at the end of the
        // statement.
        std::ofstream(go).put('x');
        EXPECT_EQ(p.wait(), 0);
        std::filesystem::remove(go);
        // A carriage return followed by a newline is one ending, so "20\r\n\n" gives "20" and one
        // empty line in place of two. With the option off, a return inside a line is kept, as in
        // "10\r20", and only the one right before the newline is dropped.
        const std::vector<std::string> expected = ends ? std::vector<std::string>{"10", "20", "", "30", "40"}
                                                       : std::vector<std::string>{"10\r20", "", "30\r40"};
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(PlatformTest, ChildProcessKillWorkingDirectoryAndFailures) {
    ChildProcess sleeper;
    ASSERT_TRUE(sleeper.start("sleep", {"30"}));
    EXPECT_TRUE(sleeper.isRunning());
    // The time runs out long before the 30 s sleep does, so false here means still running.
    EXPECT_FALSE(sleeper.waitFor(0.05));
    EXPECT_FALSE(sleeper.start("true", {}));  // one at a time
    sleeper.kill();
    EXPECT_EQ(sleeper.wait(), 128 + 9);

    ChildProcess pwd;
    ASSERT_TRUE(pwd.start("/bin/pwd", {}, dataRoot.str()));
    EXPECT_TRUE(pwd.waitFor(5));
    // pwd prints the path with symbolic links resolved, so the expected path has to be made
    // canonical too.
    EXPECT_EQ(pwd.standardOutput(), std::filesystem::canonical(dataRoot.path()).string() + "\n");

    // A child that leaves a grandchild holding its output still finishes promptly.
    ChildProcess forker;
    // The background sleep inherits the output pipe and keeps it open for 5 s. Waiting for the end
    // of the output would therefore break the 3 s bound below, so wait() has to follow the shell
    // itself.
    ASSERT_TRUE(forker.start("sh", {"-c", "echo started; sleep 5 & exit 0"}));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(forker.wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    EXPECT_EQ(forker.standardOutput(), "started\n");

    ChildProcess missing;
    console.clear();
    EXPECT_FALSE(missing.start("no-such-program-kavo", {}));
    EXPECT_EQ(console.count(LogType::Error, "no-such-program-kavo"), 1);
    // No program ever ran, so there is no status to report; -1 cannot be mistaken for a real exit
    // code.
    EXPECT_EQ(missing.exitCode(), -1);

    {
        ChildProcess abandoned;  // killed and reaped by its destructor
        ASSERT_TRUE(abandoned.start("sleep", {"30"}));
    }
}

TEST_F(PlatformTest, FreeSpaceIsMeasuredIn64Bits) {
    const std::int64_t bytes = FreeSpace::bytesAvailable(dataRoot.str());
    EXPECT_GT(bytes, 0);
    std::int64_t viaTry = 0;
    EXPECT_TRUE(FreeSpace::tryGet(dataRoot.str(), viaTry));
    EXPECT_GT(viaTry, 0);
    // A path that does not exist gives -1, which stays distinct from 0 bytes free on a full disk.
    EXPECT_EQ(FreeSpace::bytesAvailable(dataRoot.str() + "/missing/folder"), -1);
    EXPECT_FALSE(FreeSpace::tryGet("", viaTry));
}

TEST_F(PlatformTest, QualityLevelChangesWhatRenderersRead) {
    const auto names = QualitySettings::names();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "Very Low");
    EXPECT_EQ(names.back(), "Ultra");
    EXPECT_EQ(QualitySettings::currentLevel(), QualitySettings::defaultLevel);
    std::vector<int> changes;
    // Added before the first change, so the list records the whole sequence of levels.
    QualitySettings::levelChanged().add([&](int level) { changes.push_back(level); });

    struct Case {
        int level;
        TextureFilter filter;
        bool vsync;
    };
    for (Case c : {Case{0, TextureFilter::Nearest, false}, Case{2, TextureFilter::Linear, true},
                   Case{5, TextureFilter::Best, true}}) {
        QualitySettings::setLevel(c.level);
        EXPECT_EQ(QualitySettings::currentLevel(), c.level);
        EXPECT_EQ(QualitySettings::textureFilter(), c.filter);
        EXPECT_EQ(QualitySettings::vsync(), c.vsync);
    }
    console.clear();
    // Six names mean levels 0 to 5, so 6 and -1 are the nearest values outside the range on either
    // side.
    QualitySettings::setLevel(6);
    QualitySettings::setLevel(-1);
    EXPECT_EQ(QualitySettings::currentLevel(), 5);
    EXPECT_EQ(console.count(LogType::Error, "QUALITY: there is no quality level"), 2);
    // The two refused calls add nothing: listeners hear of a level only when it was accepted.
    EXPECT_EQ(changes, (std::vector<int>{0, 2, 5}));
}

TEST_F(PlatformTest, ScreenRemembersWhatItWasToldHeadless) {
    EXPECT_EQ(Screen::width(), runtime->config().width);
    EXPECT_EQ(Screen::height(), runtime->config().height);
    Screen::setResolution(1024, 768, true);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1024, 768, 0}));
    EXPECT_FALSE(Screen::resolutions().empty());
    Screen::setFullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    console.clear();
    // A zero width refuses the whole request, so the earlier 1024 stays.
    Screen::setResolution(0, 768, false);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(console.count(LogType::Error, "SCREEN: cannot switch to 0x768"), 1);

    EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
    Screen::setSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
}

TEST_F(PlatformTest, OpenURLHeadlessStartsNoBrowser) {
    // Reports success although nothing is launched: the address was acceptable, and the log line
    // stands for the launch.
    EXPECT_TRUE(Application::openURL("https://example.com"));
    EXPECT_EQ(console.count(LogType::Log,
                            "APPLICATION: opening https://example.com (headless: no browser started)"),
              1);
    EXPECT_FALSE(Application::openURL("ftp://example.com"));
}

// Setting an opener makes openURL launch it even in a headless run. The script writes each
// argument on a line of its own, so an address that was split or passed on by mistake would show
// up as an extra line.
TEST_F(PlatformTest, OpenURLOnlyOpensWebAndMailAddresses) {
    // A stand-in for the desktop's handler that records its arguments.
    const auto record = dataRoot.path() / "opened.txt";
    const auto opener = dataRoot.path() / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                          << record.string() << "'\n";
    // The script is executed directly, so it needs the execute permission, which a newly written
    // file does not have.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    Application::setURLOpener({opener.string()});

    struct Case {
        std::string url;
        bool opens;
    };
    // Schemes match whatever their case. A space or newline is refused even in an otherwise good
    // https address, and so is a scheme with nothing behind it.
    const Case cases[] = {{"https://example.com/a?b=c&d=e", true},
                          {"HTTP://example.com", true},
                          {"mailto:someone@example.com", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"--help", false},
                          {"https://example.com/a b", false},
                          {"https://example.com/\nrm", false},
                          {"https://", false},
                          {"", false}};
    int expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Application::isOpenableURL(c.url), c.opens) << c.url;
        EXPECT_EQ(Application::openURL(c.url), c.opens) << c.url;
        // A bool adds 0 or 1, so this ends at 3, the number of lines to wait for.
        expected += c.opens;
    }
    // The launches are asynchronous; wait for the stand-in to have written all lines.
    std::vector<std::string> lines;
    // Polls for at most 500 times 10 ms, about 5 s, and reads the file afresh each time because a
    // partial read may have caught just some of the launches.
    for (int i = 0; i < 500 && static_cast<int>(lines.size()) < expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lines.clear();
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // The openers run side by side and may finish in any order. Sorting goes by byte value, which
    // puts the capital H first.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"HTTP://example.com", "https://example.com/a?b=c&d=e",
                                               "mailto:someone@example.com"}));
    // Seven of the ten addresses are refused. Each also went through isOpenableURL, so that check
    // must log nothing itself or the count would double.
    EXPECT_EQ(console.count(LogType::Error, "APPLICATION: refusing to open"), 7);
}

TEST_F(PlatformTest, ApplicationStateAndQuitting) {
    EXPECT_EQ(Application::version(), KAVO_VERSION);
    EXPECT_EQ(Application::platform(), "Linux");
    CommandLine::set({"--headless", "disable_ssl"});
    EXPECT_EQ(Application::arguments(), (std::vector<std::string>{"--headless", "disable_ssl"}));
    // The arguments are process-wide, so they are emptied again for whatever runs next.
    CommandLine::set({});
    EXPECT_FALSE(Application::runInBackground());
    Application::setRunInBackground(true);
    EXPECT_TRUE(Application::runInBackground());

    int raised = 0;
    Application::quitting().add([&] { ++raised; });
    EXPECT_FALSE(Application::isQuitting());
    Application::quit(4);
    // The second request must not raise the event again. quit() itself returns, and it is the
    // runtime's quitting flag that tells the loop to end.
    Application::quit(4);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_TRUE(runtime->quitting());
}

TEST_F(PlatformTest, CrashMetadataIsLoggedAndMessageBoxesAnswerHeadless) {
    CrashReport::setMetadata("LOADED_SCENE", "Interface");
    // Setting a key again replaces its value, and the new value gets a log line of its own.
    CrashReport::setMetadata("LOADED_SCENE", "VideoPlayer");
    EXPECT_EQ(CrashReport::metadata().at("LOADED_SCENE"), "VideoPlayer");
    EXPECT_EQ(console.count(LogType::Log, "CRASH_REPORT: LOADED_SCENE = VideoPlayer"), 1);

    // With nobody to press a button, the last argument is the answer: index 1 of two buttons gives
    // 1. An index past the end, 7 with one button, falls back to 0, and an empty list of buttons
    // gives -1.
    EXPECT_EQ(NativeMessageBox::show(MessageBoxKind::Information, "Update", "Install now?", {"Yes", "No"}, 1),
              1);
    EXPECT_EQ(NativeMessageBox::show(MessageBoxKind::Error, "Update", "Failed", {"OK"}, 7), 0);
    EXPECT_EQ(NativeMessageBox::show(MessageBoxKind::Warning, "Nothing", "to press", {}), -1);
    EXPECT_EQ(console.count(LogType::Log, "MESSAGE_BOX: Update: Install now?"), 1);
}

}  // namespace
