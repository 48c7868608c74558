#pragma once
// The services that start-up brings up, each behind one call, so the order of start-up reads
// in one place and each service can arrive on its own.

#include <functional>

namespace KavoUtils::Interface {

struct StartupServices {
    /// Keep running while the window is in the background.
    static void runInBackground();
    /// Never let the screen sleep while the app runs.
    static void neverSleep();
    /// Registers the online log sender with the logging front end.
    static void startOnlineLogging();
    static bool offlineVideoStorage();
    static bool acceptedPrivacyPolicy();
    /// Starts the connectivity check.
    static void checkInternet();
    /// Switches the engine to the saved quality level when it differs.
    static void applySavedQuality();
    /// Checks the publisher's newest version and offers a newer one's update; `done` gets the
    /// check's state (a VersionCheckState value) once start-up may go on.
    static void checkVersion(std::function<void(int state)> done);
};

}  // namespace KavoUtils::Interface
