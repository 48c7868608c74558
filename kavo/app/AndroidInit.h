#pragma once
// Android only: switches analytics off before the first scene loads.

namespace KavoUtils::Interface::Android {

class AndroidInit {
public:
    /// Turns off the analytics collection and its automatic start; run once at load time.
    static void DisableAnalytcs();
    static bool analyticsEnabled();
};

}  // namespace KavoUtils::Interface::Android
