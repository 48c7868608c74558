/*
 * Finds out whether the device is online by probing several addresses at once and combining the
 * answers. CheckInternet creates a persistent object carrying the checker; start builds and
 * launches one tester per address, each completion bumps a locked counter from a worker thread,
 * and update, on the main thread, waits for the counter to reach the number of testers. It then
 * computes the verdict, publishes it and destroys the object. The status and its event are
 * process-wide and outlive each checker, while the counter and testers belong to one check.
 */
#include "kavo/net/ConnectivityChecker.h"

#include <atomic>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Paths.h"
#include "kavo/net/HTTPConnectivityTester.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Data::Connectivity {

const char* ToString(ConnectivityStatus status) {
    switch (status) {
        case ConnectivityStatus::NOT_CHECKED:
            return "NOT_CHECKED";
        case ConnectivityStatus::CHECKING:
            return "CHECKING";
        case ConnectivityStatus::CONNECTED:
            return "CONNECTED";
        case ConnectivityStatus::NOT_CONNECTED:
            return "NOT_CONNECTED";
    }
    // Reached only for a value outside the enumerators; having no default case lets the compiler
    // warn when a new one is added.
    return "NOT_CHECKED";
}

namespace {
std::atomic<ConnectivityStatus> g_status{ConnectivityStatus::NOT_CHECKED};
// A function-local static is built on first use, so subscribing works even during static
// initialisation of another source file.
engine::Event<ConnectivityStatus>& stateChanged() {
    static engine::Event<ConnectivityStatus> event;
    return event;
}
}  // namespace

int ConnectivityChecker::ProbeTimeoutMs = ConnectivityChecker::TIMEOUT;
static const engine::ProcessState::Registrar g_checkerReset{"ConnectivityChecker",
                                                            &ConnectivityChecker::ResetForTesting};

ConnectivityStatus ConnectivityChecker::Status() {
    return g_status.load();
}
engine::Event<ConnectivityStatus>& ConnectivityChecker::StateChanged() {
    return stateChanged();
}

// Also drops every subscriber, so whoever listens must subscribe again afterwards.
void ConnectivityChecker::ResetForTesting() {
    g_status = ConnectivityStatus::NOT_CHECKED;
    stateChanged().clear();
    ProbeTimeoutMs = TIMEOUT;
}

// Reads the stored status instead of taking a parameter, so callers must set g_status first or
// subscribers get the old value.
void ConnectivityChecker::DispatchChangeEvent() {
    const ConnectivityStatus status = Status();
    engine::Console::log(std::string("ConnectivityChecker complete, status: ") + ToString(status));
    if (stateChanged().hasSubscribers()) stateChanged().invoke(status);
}

void ConnectivityChecker::CheckInternet() {
    // One check at a time: a call during a running check is ignored, and the caller learns the
    // outcome from the running one's event. After a finished check a new one may start.
    if (Status() == ConnectivityStatus::CHECKING) return;
    engine::Object* host = engine::Object::create("INTERNET_CHECKER");
    engine::Object::dontDestroyOnLoad(host);
    host->addComponent<ConnectivityChecker>();
    g_status = ConnectivityStatus::CHECKING;
    DispatchChangeEvent();
}

void ConnectivityChecker::start() {
    const auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    if (!config)
        engine::Console::error("ConnectivityChecker: there is no product configuration; every probe fails");
    for (std::size_t i = 0; i < std::size(PROBE_ADDRESS_NAMES); ++i) {
        // Without a configuration the testers are still created, with empty addresses, so the
        // answer count can be reached and the check ends with a verdict. Only the first address
        // gets true as the second argument.
        const std::string url = config ? config->publisherAddress(PROBE_ADDRESS_NAMES[i]) : std::string();
        Testers.push_back(std::make_unique<HTTPConnectivityTester>(url, i == 0, ProbeTimeoutMs));
    }
    // All subscriptions are made before any probe starts; a probe that finished before its handler
    // was attached would go uncounted and update would wait forever.
    for (auto& tester : Testers)
        subscribe(tester->TestComplete(), [this](IConnectivityTest& t) { OnTestComplete(t); });
    for (auto& tester : Testers) startRoutine(tester->DoTest());
}

// Runs on the probe's worker thread: the counter is the only state shared with the main thread.
void ConnectivityChecker::OnTestComplete(IConnectivityTest&) {
    std::lock_guard lock(Lock);
    // Counts an answer whether the probe succeeded or not; the results themselves are read later,
    // in GetFinalInternetStatus.
    ++RecivedAnswers;
}

int ConnectivityChecker::ReceivedAnswerCount() {
    std::lock_guard lock(Lock);
    return RecivedAnswers;
}

void ConnectivityChecker::update() {
    // The empty test matters before start has run: zero answers of zero testers would otherwise
    // pass as complete.
    if (IsComplete || Testers.empty() || ReceivedAnswerCount() < static_cast<int>(Testers.size())) return;
    // Set before anything else so that the destruction requested below, which leads to onDestroy,
    // does not report a second result.
    IsComplete = true;
    g_status = GetFinalInternetStatus();
    DispatchChangeEvent();
    engine::Object::destroy(&object());
}

// The overrides are looked at only here, after all probes have answered, so they change the
// verdict but do not skip the probing. The switch is tested first, then the marker files.
ConnectivityStatus ConnectivityChecker::GetFinalInternetStatus() {
    if (engine::CommandLine::has("disable_connectivity")) {
        engine::Console::log("Disable connectivitiy verification (Arg)!");
        engine::Console::log("ConnectivityChecker is disabled, will give success!");
        return ConnectivityStatus::CONNECTED;
    }
    const std::string documents = engine::Paths::documentsPath();
    std::error_code ec;
    // The error_code overload does not throw on a file system error; a failed lookup simply counts
    // as no marker file.
    if (std::filesystem::exists(documents + "/kavo_disable_connectivity", ec) ||
        std::filesystem::exists(documents + "/kavo_disable_connectivity.txt", ec)) {
        engine::Console::log("Disable connectivitiy verification (File)!");
        engine::Console::log("ConnectivityChecker is disabled, will give success!");
        return ConnectivityStatus::CONNECTED;
    }
    int connected = 0;
    for (const auto& tester : Testers) {
        if (tester->Result() != ConnectivityStatus::CONNECTED) continue;
        ++connected;
        // One connected authoritative tester settles the matter at once, however many others
        // failed.
        if (tester->IsAuthorititive()) {
            engine::Console::log("Conectivity checker found authorititive connection");
            return ConnectivityStatus::CONNECTED;
        }
    }
    // At least half must be connected, so a tie counts as online: 2 of 4 gives 4 >= 4 and passes,
    // while 1 of 3 gives 2 >= 3 and fails.
    const ConnectivityStatus status = connected * 2 >= static_cast<int>(Testers.size())
                                          ? ConnectivityStatus::CONNECTED
                                          : ConnectivityStatus::NOT_CONNECTED;
    engine::Console::log(std::string("ConnectivityChecker final status: ") + ToString(status) + " with " +
                         std::to_string(connected) + " connected");
    return status;
}

void ConnectivityChecker::StopProbes() {
    // Every probe is cancelled before the first is joined, so they wind down in parallel instead
    // of one wait following another. This runs from both onDestroy and the destructor, so Cancel
    // and Join must tolerate being called twice.
    for (auto& tester : Testers)
        if (auto* http = dynamic_cast<HTTPConnectivityTester*>(tester.get())) http->Cancel();
    // No probe thread may outlive the checker whose counter it touches.
    for (auto& tester : Testers)
        if (auto* http = dynamic_cast<HTTPConnectivityTester*>(tester.get())) http->Join();
}

ConnectivityChecker::~ConnectivityChecker() {
    // The probes' threads use `Lock`, which dies before `Testers` would: stop them first.
    StopProbes();
    // Fallback for a checker that dies without onDestroy having settled the status; it corrects
    // the value but raises no event.
    if (!IsComplete && Status() == ConnectivityStatus::CHECKING) g_status = ConnectivityStatus::NOT_CONNECTED;
}

void ConnectivityChecker::onDestroy() {
    StopProbes();
    // Done after the probe threads have been joined, so no thread is raising the event while its
    // handlers are being removed.
    for (auto& tester : Testers) tester->TestComplete().removeKey(this);
    // A check ended early (the application quits, or the object was destroyed) must not leave
    // the status stuck at CHECKING, which would hold back the main interface for good.
    if (!IsComplete && Status() == ConnectivityStatus::CHECKING) {
        // Marks the check complete so that neither update nor the destructor settles it again.
        IsComplete = true;
        g_status = ConnectivityStatus::NOT_CONNECTED;
        DispatchChangeEvent();
    }
}

}  // namespace KavoUtils::Data::Connectivity
