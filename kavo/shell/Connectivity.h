#pragma once
// The shell's view of the connectivity check: whether it is still running.

namespace KavoUtils::Interface {

struct Connectivity {
    /// True while the start-up connectivity check is in its CHECKING state.
    static bool isChecking();
};

}  // namespace KavoUtils::Interface
