#pragma once
// The HTTP probe: one GET on a worker thread of its own with a millisecond timeout.

#include <atomic>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "kavo/net/IConnectivityTest.h"

namespace KavoUtils::Data::Connectivity {

class HTTPConnectivityTester : public IConnectivityTest {
public:
    static constexpr int TIMEOUT = 10000;  // milliseconds

    HTTPConnectivityTester(std::string url, bool IsAuthorititive, int timeoutMs = TIMEOUT);
    /// Cancels a running probe and waits for its thread (at most about 50 ms).
    ~HTTPConnectivityTester() override;

    bool IsAuthorititive() const override { return _IsAuthorititive; }
    engine::Event<IConnectivityTest&>& TestComplete() override { return testComplete; }
    ConnectivityStatus Result() const override { return result.load(); }
    engine::Routine DoTest() override;

    /// Ends a running probe early; it then answers NOT_CONNECTED without an error report.
    void Cancel() { cancel = true; }
    /// Waits for the worker thread to end.
    void Join();
    const std::string& Url() const { return url; }

private:
    void Probe(engine::HttpRequest request);

    std::string url;
    bool _IsAuthorititive;
    int timeoutMs;
    std::atomic<ConnectivityStatus> result{ConnectivityStatus::NOT_CHECKED};
    std::atomic<bool> cancel{false};
    std::thread worker;
    engine::Event<IConnectivityTest&> testComplete;
};

}  // namespace KavoUtils::Data::Connectivity
