#pragma once
// The platform's online services (sign-in, achievements) as a three-state service.

namespace KavoUtils::Interface {

struct OnlineServices {
    enum class State { Uninitialized, Initializing, Initialized };
    /// Starts the initialisation; it completes on its own.
    static void initialize();
    static State state();
};

}  // namespace KavoUtils::Interface
