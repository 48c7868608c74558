/*
 * Keeps the process-wide application state in one static object and answers every call from it.
 * Quitting raises the event at most once between resets, then passes the exit code to the current
 * runtime. Addresses and folders are checked differently but share one launcher, which starts the
 * handler as a child process and holds on to it until it has exited. Nothing here takes a lock
 * around the state.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/CommandLine.h"
#include "engine/runtime/Runtime.h"

#ifndef KAVO_VERSION
// Used when the build defines no version of its own; it is then what `version` returns.
#define KAVO_VERSION "0.0.0"
#endif

namespace engine {

namespace {

struct State {
    Event<> quitting;
    bool quitRaised = false;
    bool runInBackground = false;
    // Program first, then its leading arguments. Must not be empty, as the launcher takes the
    // front and everything after it.
    std::vector<std::string> opener{"xdg-open"};
    bool openerSet = false;  // a caller chose the handler: use it even headless
    // Openers still running: kept so they are reaped, and dropped once they have exited.
    std::vector<std::unique_ptr<ChildProcess>> launched;
};

State& state() {
    static State s;
    static const ProcessState::Registrar registrar{"Application", &Application::reset};
    return s;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

// Without a current runtime only the event is raised. A second call raises nothing but still
// forwards its exit code.
void Application::quit(int exitCode) {
    notifyQuitting();
    if (Runtime* rt = Runtime::current()) rt->quit(exitCode);
}

Event<>& Application::quitting() {
    return state().quitting;
}

void Application::notifyQuitting() {
    State& s = state();
    if (s.quitRaised) return;
    // Set before the handlers run, so one that calls `quit` does not raise the event again and
    // `isQuitting` is already true for it.
    s.quitRaised = true;
    s.quitting.invoke();
}

bool Application::isQuitting() {
    return state().quitRaised;
}

bool Application::isOpenableURL(const std::string& url) {
    if (url.size() > 4096) return false;
    // Blanks and control characters have no place in an address and could split it into more.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            // As a signed char, bytes from 0x80 up would be negative and count as control
            // characters; unsigned, they pass.
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    if (startsWithNoCase(url, "https://")) return url.size() > 8;
    if (startsWithNoCase(url, "http://")) return url.size() > 7;
    if (startsWithNoCase(url, "mailto:")) return url.size() > 7;
    return false;
}

namespace {

// Hands `target` to the desktop's opener as its last argument (never through a shell) and logs
// `doing` + target. A headless run without an opener set only logs, adding `headlessNote`.
bool launchOpener(State& s, const std::string& doing, const std::string& target, const char* headlessNote) {
    const Runtime* rt = Runtime::current();
    if (rt && rt->headless() && !s.openerSet) {
        // Nobody is there to look; scripted runs only need to know it was asked.
        Console::log("APPLICATION: " + doing + target + " (headless: " + headlessNote + ")");
        return true;
    }
    // Only finished openers may be dropped, because destroying a ChildProcess kills a child that
    // still runs. `isRunning` also reaps them.
    std::erase_if(s.launched, [](const std::unique_ptr<ChildProcess>& p) { return !p->isRunning(); });
    auto process = std::make_unique<ChildProcess>();
    // With the opener {"foo", "-n"} and target "x", the program foo gets the arguments "-n" and
    // "x".
    std::vector<std::string> args(s.opener.begin() + 1, s.opener.end());
    args.push_back(target);
    if (!process->start(s.opener.front(), args)) return false;
    Console::log("APPLICATION: " + doing + target);
    s.launched.push_back(std::move(process));
    return true;
}

}  // namespace

bool Application::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        Console::error("APPLICATION: refusing to open \"" + url +
                       "\": only http, https and mailto addresses open");
        return false;
    }
    return launchOpener(state(), "opening ", url, "no browser started");
}

bool Application::openFolder(const std::string& path) {
    std::error_code ec;
    // The error code overload gives false instead of throwing. The leading slash also keeps a path
    // from looking like an option to the handler.
    if (path.empty() || path[0] != '/' || !std::filesystem::is_directory(path, ec)) {
        Console::error("APPLICATION: refusing to show \"" + path + "\": not the absolute path of a folder");
        return false;
    }
    return launchOpener(state(), "showing the folder ", path, "no file explorer started");
}

void Application::setURLOpener(std::vector<std::string> commandPrefix) {
    // Has to be noted before the default fills an empty list, or restoring the default would count
    // as a caller's choice.
    state().openerSet = !commandPrefix.empty();
    if (commandPrefix.empty()) commandPrefix = {"xdg-open"};
    state().opener = std::move(commandPrefix);
}

bool Application::runInBackground() {
    return state().runInBackground;
}
void Application::setRunInBackground(bool run) {
    state().runInBackground = run;
}

std::string Application::version() {
    return KAVO_VERSION;
}

const std::vector<std::string>& Application::arguments() {
    return CommandLine::arguments();
}

std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

void Application::reset() {
    State& s = state();
    s.quitting.clear();
    s.quitRaised = false;
    s.runInBackground = false;
    s.opener = {"xdg-open"};
    s.openerSet = false;
    // Destroys the process objects, which kills openers that are still running.
    s.launched.clear();
}

}  // namespace engine
