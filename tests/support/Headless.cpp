#include "support/Headless.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Paths.h"

namespace kavotest {

namespace {
// Every test runs headless: no display, no sound card.
const bool g_headlessEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();
}  // namespace

ConsoleCapture::ConsoleCapture() {
    id_ = engine::Console::addThreadedHandler([this](const std::string& m, const std::string&, engine::LogType t) {
        std::lock_guard lock(lock_);
        messages_.push_back({m, t});
    });
}
ConsoleCapture::~ConsoleCapture() { engine::Console::removeThreadedHandler(id_); }

std::vector<ConsoleCapture::Message> ConsoleCapture::messages() const {
    std::lock_guard lock(lock_);
    return messages_;
}

int ConsoleCapture::count(engine::LogType type, const std::string& needle) const {
    std::lock_guard lock(lock_);
    int n = 0;
    for (const auto& m : messages_)
        if (m.type == type && m.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool ConsoleCapture::contains(const std::string& needle) const {
    std::lock_guard lock(lock_);
    for (const auto& m : messages_)
        if (m.text.find(needle) != std::string::npos) return true;
    return false;
}

void ConsoleCapture::clear() {
    std::lock_guard lock(lock_);
    messages_.clear();
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("kavo-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

engine::RuntimeConfig HeadlessTest::config() const {
    engine::RuntimeConfig c;
    c.headless = true;
    c.paced = false;
    return c;
}

void HeadlessTest::SetUp() {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    engine::Paths::init("test", dataRoot.str());
    runtime = std::make_unique<engine::Runtime>(config());
}

void HeadlessTest::TearDown() { runtime.reset(); }

ProcessResult runKavo(const std::vector<std::string>& args, int timeoutSeconds) {
    std::string cmd = "timeout " + std::to_string(timeoutSeconds) + " '" + std::string(KAVO_BINARY) + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    ProcessResult result;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return result;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) result.output.append(buf.data(), n);
    const int status = pclose(p);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace kavotest
