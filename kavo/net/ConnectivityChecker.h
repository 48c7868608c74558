#pragma once
// Finds out whether the application has internet access: six probes in parallel, the
// publisher's own checker deciding alone when it answers.
//
// Other code reads the result on the main thread:
//   ConnectivityChecker::Status() == ConnectivityStatus::CHECKING   // while a check runs
//   ConnectivityChecker::StateChanged().add([](ConnectivityStatus s) { ... });

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kavo/net/ConnectivityStatus.h"
#include "kavo/net/IConnectivityTest.h"

namespace KavoUtils::Data::Connectivity {

class ConnectivityChecker : public engine::Component {
public:
    static constexpr int TIMEOUT = 10000;  // milliseconds, per probe

    /// The product's publisher addresses of the probes, in probe order; the first is the
    /// publisher's own checker (authoritative).
    static constexpr const char* PROBE_ADDRESS_NAMES[6] = {
        "CHECK_PUBLISHER", "CHECK_204", "CHECK_CAPTIVE_PORTAL", "CHECK_CDN_TRACE", "CHECK_OS_NETWORK_STATUS",
        "CHECK_LINUX_DISTRIBUTION"};

    /// Starts a check unless one is running (main thread).
    static void CheckInternet();
    /// The current result, shared by the whole application (main thread).
    static ConnectivityStatus Status();
    /// Raised on the main thread with every new status.
    static engine::Event<ConnectivityStatus>& StateChanged();
    /// Reports "ConnectivityChecker complete, status: " + the status and raises StateChanged.
    static void DispatchChangeEvent();

    /// The per-probe timeout in milliseconds for checks started from now on (TIMEOUT unless a
    /// test shortens it).
    static int ProbeTimeoutMs;

    ConnectivityChecker() = default;
    ConnectivityChecker(const ConnectivityChecker&) = delete;
    /// Stops and joins the probes if they still run (a runtime torn down mid-check).
    ~ConnectivityChecker() override;

    std::vector<std::unique_ptr<IConnectivityTest>> Testers;
    bool IsComplete = false;

    /// The number of probes that have answered, read under `Lock`.
    int ReceivedAnswerCount();
    /// The decision: CONNECTED with "disable_connectivity" or a marker file
    /// "kavo_disable_connectivity"(".txt") in the documents folder; else CONNECTED when the
    /// publisher's checker answered or at least half of the probes did; else NOT_CONNECTED.
    ConnectivityStatus GetFinalInternetStatus();

    /// Tests only: back to NOT_CHECKED with no listeners.
    static void ResetForTesting();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void OnTestComplete(IConnectivityTest& test);
    void StopProbes();

    int RecivedAnswers = 0;
    std::mutex Lock;
};

}  // namespace KavoUtils::Data::Connectivity
