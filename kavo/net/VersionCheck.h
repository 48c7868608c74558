#pragma once
// The desktop version check: asks the publisher's API for the newest version of the product
// and compares it with the running one.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "kavo/net/APIResponse.h"
#include "kavo/net/ServerVersion.h"
#include "kavo/net/VersionNumber.h"

namespace KavoUtils::Interface::Standalone {

enum class VersionCheckState {
    NOT_CHECKED = 0,      // no check yet
    CHECKING = 1,         // a check is running
    ERROR = 2,            // the check failed or the answer was unusable
    OK = 3,               // the running version is current (or newer)
    NEWER_ON_SERVER = 4,  // the server has a newer version
};
const char* ToString(VersionCheckState state);

class VersionCheck {
public:
    using ServerVersionResponse = KavoUtils::Data::API::APIResponse<KavoUtils::Data::API::Responses::ServerVersion>;

    /// Seconds given to the API request of a check.
    static constexpr float TIMEOUT = 10.f;

    explicit VersionCheck(KavoUtils::Data::VersionNumber currentStandaloneVersion);
    ~VersionCheck();
    VersionCheck(const VersionCheck&) = delete;
    VersionCheck& operator=(const VersionCheck&) = delete;

    /// Raised on the main thread when a check ends.
    engine::Event<VersionCheckState> VersionCheckComplete;

    bool IsDone() const { return m_IsDone; }
    void IsDone(bool done) { m_IsDone = done; }
    /// Shared by all checks of the run.
    static VersionCheckState State() { return currentState; }
    /// The last answer, or a made-up error answer.
    static const ServerVersionResponse& LastResponse() { return _LastResponse; }

    /// The product has a package name to ask about.
    static bool AvailableForVersionCheck();
    /// Starts a check; `parent` hosts the error routine when no check is possible. A check
    /// started while this object dies ends without calling it.
    void DoCheckVersion(engine::Component& parent, float timeout = TIMEOUT);
    /// The API's answer (null: none).
    void VersionRecived(const ServerVersionResponse* serverVersion);
    /// Reports a failed check one frame later.
    engine::Routine DoVersionCheckError();

    /// Tests only: NOT_CHECKED and no last answer.
    static void ResetForTesting();

private:
    void SetState(VersionCheckState state);

    bool m_IsDone = false;
    KavoUtils::Data::VersionNumber currentStandaloneVersion;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    static VersionCheckState currentState;
    static ServerVersionResponse _LastResponse;
};

}  // namespace KavoUtils::Interface::Standalone
