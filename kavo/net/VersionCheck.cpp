/*
 * Asks the publisher's API for the newest version of the product, compares it with the running one
 * and keeps the outcome in static members shared by all checks. DoCheckVersion starts either the
 * request or, when there is nothing to ask about, a routine that reports the failure a frame
 * later. Both paths end in VersionCheckComplete, and the shared state is stored before the event
 * is raised, so a listener calling State() sees the new value.
 */
#include "kavo/net/VersionCheck.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "kavo/net/APIClient.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Interface::Standalone {

VersionCheckState VersionCheck::currentState = VersionCheckState::NOT_CHECKED;
VersionCheck::ServerVersionResponse VersionCheck::_LastResponse;
static const engine::ProcessState::Registrar g_versionCheckReset{"VersionCheck",
                                                                 &VersionCheck::ResetForTesting};

const char* ToString(VersionCheckState state) {
    switch (state) {
        case VersionCheckState::NOT_CHECKED:
            return "NOT_CHECKED";
        case VersionCheckState::CHECKING:
            return "CHECKING";
        case VersionCheckState::ERROR:
            return "ERROR";
        case VersionCheckState::OK:
            return "OK";
        case VersionCheckState::NEWER_ON_SERVER:
            return "NEWER_ON_SERVER";
    }
    // Reached only by a value outside the enumeration, for example one cast from an integer.
    return "NOT_CHECKED";
}

VersionCheck::VersionCheck(KavoUtils::Data::VersionNumber current) : currentStandaloneVersion(current) {}
VersionCheck::~VersionCheck() = default;

void VersionCheck::ResetForTesting() {
    currentState = VersionCheckState::NOT_CHECKED;
    _LastResponse = {};
}

// Also false while there is no ProductConfig instance; DoCheckVersion relies on that when it
// dereferences the instance after this test.
bool VersionCheck::AvailableForVersionCheck() {
    const auto* config = ProductConfig::getInstance();
    return config && !config->PACKAGE_NAME.empty();
}

void VersionCheck::SetState(VersionCheckState state) {
    currentState = state;
}

void VersionCheck::DoCheckVersion(engine::Component& parent, float timeout) {
    if (!AvailableForVersionCheck()) {
        parent.startRoutine(DoVersionCheckError());
        return;
    }
    SetState(VersionCheckState::CHECKING);
    // The callback holds a plain `this`, and the answer may come after this object is gone. The
    // token expires with the object, so it has to be tested before any member is touched.
    std::weak_ptr<int> alive = alive_;
    KavoUtils::Data::API::APIClient::Instance().GetAppVersion(
        ProductConfig::getInstance()->PACKAGE_NAME,
        [this, alive](const ServerVersionResponse& response) {
            if (alive.expired()) return;
            VersionRecived(&response);
        },
        timeout);
}

// The callback in DoCheckVersion passes an address, so null can come only from a direct caller.
// That case stores an error answer of its own, so that LastResponse() does not keep showing an
// earlier reply.
void VersionCheck::VersionRecived(const ServerVersionResponse* serverVersion) {
    if (!serverVersion) {
        engine::Console::error("[UPDATE]Unexpected null response from server!");
        SetState(VersionCheckState::ERROR);
        _LastResponse = {};
        _LastResponse.Message = "Unexpected null response from server!";
        _LastResponse.Status = KavoUtils::Data::API::APIStatus::ERROR;
        VersionCheckComplete.invoke(VersionCheckState::ERROR);
        return;
    }
    _LastResponse = *serverVersion;
    // Only the version decides here: a reply without an address or size is still compared,
    // although ServerVersion::IsValid() would refuse it.
    if (serverVersion->Data && serverVersion->Data->Version) {
        const auto& server = *serverVersion->Data->Version;
        engine::Console::log("[UPDATE]Valid response from server!");
        engine::Console::log("[UPDATE]Current version: " + currentStandaloneVersion.ToString());
        engine::Console::log("[UPDATE]Server version: " + server.ToString());
        // Parts compare as numbers from the left: running 1.4.2 against 1.4.10 gives
        // NEWER_ON_SERVER because 2 < 10, while an equal or lower server version gives OK.
        const VersionCheckState state =
            currentStandaloneVersion < server ? VersionCheckState::NEWER_ON_SERVER : VersionCheckState::OK;
        SetState(state);
        VersionCheckComplete.invoke(state);
        m_IsDone = true;
        return;
    }
    engine::Console::log("[UPDATE]Invalid response from server!");
    SetState(VersionCheckState::ERROR);
    VersionCheckComplete.invoke(VersionCheckState::ERROR);
}

engine::Routine VersionCheck::DoVersionCheckError() {
    // Copied before the wait, since reading alive_ afterwards would touch a destroyed object if
    // the check went away in between.
    std::weak_ptr<int> alive = alive_;
    co_await engine::nextFrame();
    if (alive.expired()) co_return;
    SetState(VersionCheckState::ERROR);
    VersionCheckComplete.invoke(VersionCheckState::ERROR);
}

}  // namespace KavoUtils::Interface::Standalone
