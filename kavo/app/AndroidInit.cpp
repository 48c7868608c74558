#include "kavo/app/AndroidInit.h"

namespace KavoUtils::Interface::Android {

namespace {
bool g_analytics = true;
#if defined(__ANDROID__)
// The load-time hook: runs before the first scene is loaded.
const bool g_disabledAtLoad = [] {
    AndroidInit::DisableAnalytcs();
    return true;
}();
#endif
}  // namespace

void AndroidInit::DisableAnalytcs() {
    g_analytics = false;
}
bool AndroidInit::analyticsEnabled() {
    return g_analytics;
}

}  // namespace KavoUtils::Interface::Android
