// The desktop app on a real X display (Xvfb at 1920x1080): full screen from the start, F11 to a
// window and back, the choice kept for the next start, and the command line deciding for a run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/Headless.h"

using kavotest::runKavo;
using kavotest::TempDir;

namespace {

/// An Xvfb server of its own, DISPLAY pointing at it while it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        // A free display: another server's socket would answer with its own screen size.
        int number = 100 + static_cast<int>(::getpid() % 400);
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            ++number;
        name_ = ":" + std::to_string(number);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The socket is our server's only while it still runs.
        if (!std::filesystem::exists(socket) || ::waitpid(pid_, nullptr, WNOHANG) != 0) return;
        const char* old = std::getenv("DISPLAY");
        oldDisplay_ = old ? old : "";
        hadDisplay_ = old != nullptr;
        ::setenv("DISPLAY", name_.c_str(), 1);
        // The test process asks SDL for its dummy driver; the app here draws on the display.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        oldDriver_ = driver ? driver : "";
        ::unsetenv("SDL_VIDEODRIVER");
        ready_ = true;
    }
    ~VirtualDisplay() {
        if (ready_ && !oldDriver_.empty()) ::setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
        if (hadDisplay_)
            ::setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }

private:
    std::string name_, oldDisplay_, oldDriver_;
    bool hadDisplay_ = false, ready_ = false;
    pid_t pid_ = -1;
};

std::string writeScript(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.str() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(FullScreenTest, StartsFullScreenF11GivesAWindowAndTheChoiceIsKept) {
    VirtualDisplay display;
    if (!display.ready()) GTEST_SKIP() << "no Xvfb on this machine";
    TempDir dir;
    const std::string toggles = writeScript(dir, "toggles.txt",
                                            "expect-log \"Screen: full screen 1920x1080\" 10\n"
                                            "expect-scene Interface 15\n"
                                            "expect-scene VideoPlayer 10\n"  // the intro of a first run
                                            "wait 1\n"
                                            "click SkipButton\n"
                                            "expect-scene Interface 10\n"
                                            "wait 1\n"
                                            "key F11\n"
                                            "wait 0.5\n"
                                            "expect-log \"Screen: a window\" 2\n"
                                            "key F11\n"
                                            "wait 0.5\n"
                                            "expect-log \"Screen: full screen 1920x1080$\" 2\n"
                                            "key F11\n"
                                            "wait 0.5\n"
                                            // The settings panel's switch, twice: back to a window.
                                            "down settingsButton\n"
                                            "wait 2.2\n"
                                            "up settingsButton\n"
                                            "wait 0.5\n"
                                            "click FullScreenButton\n"
                                            "wait 0.5\n"
                                            "click FullScreenButton\n"
                                            "wait 0.5\n");
    auto r = runKavo({"--data-root", dir.str(), "--script", toggles, "--log-stdout"}, 90);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto count = [&](const std::string& needle) {
        int n = 0;
        for (auto at = r.output.find(needle); at != std::string::npos; at = r.output.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Screen: full screen 1920x1080"), 3) << r.output;
    EXPECT_EQ(count("Screen: a window"), 3) << r.output;

    // The window chosen last time comes back; --fullscreen decides for its run alone.
    const std::string start = writeScript(dir, "start.txt", "expect-scene Interface 15\n");
    r = runKavo({"--data-root", dir.str(), "--script", start, "--log-stdout"}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Screen: a window"), std::string::npos) << r.output;
    r = runKavo({"--data-root", dir.str(), "--fullscreen", "--script", start, "--log-stdout"}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Screen: full screen 1920x1080"), std::string::npos) << r.output;
    r = runKavo({"--data-root", dir.str(), "--script", start, "--log-stdout"}, 60);
    EXPECT_NE(r.output.find("Screen: a window"), std::string::npos) << "--fullscreen changed no choice";
}

}  // namespace
