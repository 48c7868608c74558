#pragma once
// Start-up: brings the services up in a fixed order, then opens the publisher's logo movie.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace KavoUtils::Interface {

enum class VersionCheckState { NOT_CHECKED = 0, CHECKING = 1, ERROR = 2, OK = 3, NEWER_ON_SERVER = 4 };

class GlobalInit : public engine::Component {
public:
    /// The loading screen's template, handed to the Navigator.
    engine::Handle<engine::Object> loadingScreenTemplate;

    void OnlineServicesReady(bool result);
    engine::Routine DoGlobalInit();
    void versionCheckDone(VersionCheckState state);
    void openLogo();
    void loadPrivacyPolicy();

protected:
    void awake() override;
};

}  // namespace KavoUtils::Interface
