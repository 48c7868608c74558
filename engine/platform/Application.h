#pragma once
// The running application: quit, open a web address or a folder, run in background, version,
// arguments.

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct Application {
    /// Asks the loop to end after this frame with `exitCode`; raises `quitting` first (once).
    static void quit(int exitCode = 0);
    /// Raised once when the application starts quitting (main thread), so files get closed.
    static Event<>& quitting();
    /// Raises `quitting` if it has not been raised yet; for the loop when the window is closed.
    static void notifyQuitting();
    static bool isQuitting();

    /// Opens an http, https or mailto address with the desktop's handler (xdg-open, started
    /// with an argument vector). Anything else, or an address with blanks or control
    /// characters, is refused and logged; false then, or when the handler cannot be started.
    /// Headless runs only log the address (unless a handler was set with `setURLOpener`).
    static bool openURL(const std::string& url);
    /// Whether `url` is one that `openURL` accepts.
    static bool isOpenableURL(const std::string& url);
    /// Shows a folder in the desktop's file explorer, with the same handler as `openURL` (the
    /// folder is its last argument). Only an absolute path of an existing folder is opened;
    /// false (logged) otherwise or when the handler cannot be started. Headless runs only log
    /// the folder (unless a handler was set with `setURLOpener`).
    static bool openFolder(const std::string& path);
    /// Replaces the handler program and its leading arguments (tests; other desktops); an empty
    /// list restores the default.
    static void setURLOpener(std::vector<std::string> commandPrefix);

    /// Whether the loop keeps running while the window is in the background.
    static bool runInBackground();
    static void setRunInBackground(bool run);

    /// The application's version, e.g. "0.1.0".
    static std::string version();
    /// The command-line arguments without the program name.
    static const std::vector<std::string>& arguments();
    /// "Linux", "Windows", "macOS" or "Android".
    static std::string platform();

    /// Tests: back to the state at start.
    static void reset();
};

}  // namespace engine
