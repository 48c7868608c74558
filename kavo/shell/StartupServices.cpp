#include "kavo/shell/StartupServices.h"

namespace KavoUtils::Interface {

// Each service fills its call in as it arrives; until then start-up passes over it.
void StartupServices::runInBackground() {}
void StartupServices::neverSleep() {}
void StartupServices::startOnlineLogging() {}
void StartupServices::installSettings() {}
bool StartupServices::offlineVideoStorage() { return false; }
bool StartupServices::acceptedPrivacyPolicy() { return false; }
void StartupServices::checkInternet() {}
void StartupServices::applySavedQuality() {}
void StartupServices::applySavedVolumes() {}

}  // namespace KavoUtils::Interface
