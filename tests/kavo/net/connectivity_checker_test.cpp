// The connectivity check against the local service: six probes, each on its own worker thread.

#include <fstream>

#include "engine/platform/Paths.h"
#include "kavo/net/ConnectivityChecker.h"
#include "kavo/net/net_fixture.h"

namespace {

using KavoUtils::Data::Connectivity::ConnectivityChecker;
using KavoUtils::Data::Connectivity::ConnectivityStatus;
using publisher::Behaviour;

// The probes' paths at the service, in probe order (the publisher's checker first).
const char* kPaths[6] = {"/VERSIONS/CHECKER",        "/probe/204",
                         "/probe/captive-portal",    "/probe/cdn-trace",
                         "/probe/os-network-status", "/probe/distribution-check"};
// Runs parallel to kPaths: entry i is the product configuration key for the probe whose path is
// kPaths[i]. arrange() uses one index for both arrays, so an entry moved in one must move in the
// other.
const char* kNames[6] = {"CHECK_PUBLISHER",         "CHECK_204",
                         "CHECK_CAPTIVE_PORTAL",    "CHECK_CDN_TRACE",
                         "CHECK_OS_NETWORK_STATUS", "CHECK_LINUX_DISTRIBUTION"};

// What one probe meets at its endpoint. Status500, Status404, Ok200 and Stalled are replies set at
// the service; Refused and Garbage change the probe's address instead, so such a probe never
// reaches the service and leaves no request there.
enum class Probe { Ok, Ok200, Status500, Status404, Refused, Stalled, Garbage };

class ConnectivityCheckerTest : public kavotest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The timeout is static and outlives a test, so it is set again here; the quitting test
        // raises it to 20 s.
        ConnectivityChecker::ProbeTimeoutMs = kTimeoutMs;
        // Keeps the announced statuses in order, so a test can check their number as well as the
        // last one.
        ConnectivityChecker::StateChanged().add([this](ConnectivityStatus s) { events.push_back(s); });
    }
    // Applies one behaviour per probe on top of the current setup and undoes nothing. Ok simply
    // leaves the present reply and address, so a caller that changes a probe back to Ok has to
    // restore the defaults first, as the table test does.
    void arrange(const std::array<Probe, 6>& probes) {
        for (int i = 0; i < 6; ++i) {
            switch (probes[i]) {
                case Probe::Ok:
                    break;
                case Probe::Ok200:
                    service->setReply(kPaths[i], {Behaviour::Status, 200, "<html>portal</html>"});
                    break;
                case Probe::Status500:
                    service->setReply(kPaths[i], {Behaviour::Status, 500});
                    break;
                case Probe::Status404:
                    service->setReply(kPaths[i], {Behaviour::Status, 404});
                    break;
                case Probe::Stalled:
                    service->setReply(kPaths[i], {Behaviour::Stall});
                    break;
                case Probe::Garbage:
                    config->publisher[kNames[i]] =
                        "http://127.0.0.1:" + std::to_string(garbage.port()) + kPaths[i];
                    break;
                case Probe::Refused:
                    config->publisher[kNames[i]] =
                        "http://127.0.0.1:" + std::to_string(publisher::unusedPort()) + "/";
                    break;
            }
        }
    }
    /// Runs one check to its end; returns the wall time it took.
    long runCheck() {
        // The wait below ends at the first status other than CHECKING. It therefore relies on this
        // call having set CHECKING already: the end status of an earlier check would satisfy the
        // condition at once.
        ConnectivityChecker::CheckInternet();
        return stepUntil([] { return ConnectivityChecker::Status() != ConnectivityStatus::CHECKING; },
                         kTimeoutMs + 4000);
    }

    static constexpr int kTimeoutMs = 700;
    // Has to be started before arrange() asks for its port; the table test is the one that uses
    // Garbage probes, and it starts the server first.
    publisher::GarbageServer garbage;
    std::vector<ConnectivityStatus> events;
};

// Pins the decision rule. An answer from the publisher's checker is enough alone; without it,
// three of the five public probes must answer. The cases with three and with two public answers
// stand on either side of that limit.
TEST_F(ConnectivityCheckerTest, StatusForEndpointBehaviours) {
    std::string error;
    ASSERT_TRUE(garbage.start(error)) << error;
    struct Case {
        const char* name;
        std::array<Probe, 6> probes;
        ConnectivityStatus expected;
        const char* message;
    };
    using P = Probe;
    // The messages are compared as the checker logs them, spelling included. They also tell the
    // two ways to CONNECTED apart: the publisher's answer, or the count of public ones.
    const Case cases[] = {
        {"all answer",
         {P::Ok, P::Ok, P::Ok, P::Ok, P::Ok, P::Ok},
         ConnectivityStatus::CONNECTED,
         "Conectivity checker found authorititive connection"},
        {"only the publisher's checker answers",
         {P::Ok, P::Refused, P::Status500, P::Stalled, P::Status404, P::Garbage},
         ConnectivityStatus::CONNECTED,
         "Conectivity checker found authorititive connection"},
        {"checker fails, three public answer",
         {P::Status500, P::Ok, P::Refused, P::Ok, P::Stalled, P::Ok},
         ConnectivityStatus::CONNECTED,
         "ConnectivityChecker final status: CONNECTED with 3 connected"},
        {"checker fails, two public answer",
         {P::Refused, P::Ok, P::Status500, P::Ok, P::Garbage, P::Status404},
         ConnectivityStatus::NOT_CONNECTED,
         "ConnectivityChecker final status: NOT_CONNECTED with 2 connected"},
        {"a captive portal answering 200 everywhere counts",
         {P::Status500, P::Ok200, P::Ok200, P::Ok200, P::Refused, P::Refused},
         ConnectivityStatus::CONNECTED,
         "ConnectivityChecker final status: CONNECTED with 3 connected"},
        {"everything stalls past the timeout",
         {P::Stalled, P::Stalled, P::Stalled, P::Stalled, P::Stalled, P::Stalled},
         ConnectivityStatus::NOT_CONNECTED,
         "ConnectivityChecker final status: NOT_CONNECTED with 0 connected"},
        {"nothing listens",
         {P::Refused, P::Refused, P::Refused, P::Refused, P::Refused, P::Refused},
         ConnectivityStatus::NOT_CONNECTED,
         "ConnectivityChecker final status: NOT_CONNECTED with 0 connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replies and addresses are both put back before arrange(), since a Refused or Garbage
        // probe of the case before left its changed URL in the configuration.
        service->clearReplies();
        pointProductAt(*service);
        arrange(c.probes);
        console.clear();
        events.clear();
        const long elapsed = runCheck();
        EXPECT_EQ(ConnectivityChecker::Status(), c.expected);
        EXPECT_TRUE(console.contains(c.message));
        // All six answer within the probe timeout (plus scheduling slack), never later.
        EXPECT_LE(elapsed, kTimeoutMs + 1500);
        // Exactly two events: no status is announced twice and none comes between the start and
        // the result.
        EXPECT_EQ(events, (std::vector<ConnectivityStatus>{ConnectivityStatus::CHECKING, c.expected}));
        EXPECT_TRUE(console.contains(std::string("ConnectivityChecker complete, status: ") +
                                     KavoUtils::Data::Connectivity::ToString(c.expected)));
        // The checker's scene object gets two more frames to go away, so it need not vanish in the
        // very frame of the result.
        runtime->stepFrames(2);
        EXPECT_EQ(engine::Object::find("INTERNET_CHECKER"), nullptr);
    }
    // Each failing probe reported itself.
    EXPECT_GE(console.count(engine::LogType::Error, "Test for "), 6);
}

TEST_F(ConnectivityCheckerTest, ProbesAskWithoutKeepAlive) {
    runCheck();
    for (const char* path : kPaths) EXPECT_EQ(service->requestCount(path), 1) << path;
    for (const auto& r : service->requests()) EXPECT_EQ(r.connection, "close") << r.path;
}

TEST_F(ConnectivityCheckerTest, ASecondCheckDuringACheckChangesNothing) {
    // Stalling the publisher's checker keeps the first check open until its timeout, which leaves
    // time for the second call to arrive while the status is still CHECKING.
    service->setReply("/VERSIONS/CHECKER", {Behaviour::Stall});
    ConnectivityChecker::CheckInternet();
    runtime->stepFrames(2);
    ConnectivityChecker::CheckInternet();
    // A second check that had really started would have announced CHECKING again.
    EXPECT_EQ(events.size(), 1u);
    stepUntil([] { return ConnectivityChecker::Status() != ConnectivityStatus::CHECKING; });
    EXPECT_EQ(service->requestCount("/probe/204"), 1);
    EXPECT_EQ(ConnectivityChecker::Status(), ConnectivityStatus::CONNECTED);  // five public answers
    // A later check starts from the end state.
    service->clearReplies();
    runCheck();
    // clearReplies() leaves the request records alone, so the count goes on from the first check:
    // one request each. The events add up likewise, CHECKING and an end status twice, which makes
    // four.
    EXPECT_EQ(service->requestCount("/probe/204"), 2);
    EXPECT_EQ(events.size(), 4u);
}

// No probe succeeds here, so without the switch the result would be NOT_CONNECTED.
TEST_F(ConnectivityCheckerTest, DisableSwitchStillProbesButDecidesConnected) {
    arrange(
        {Probe::Refused, Probe::Refused, Probe::Refused, Probe::Refused, Probe::Status500, Probe::Refused});
    engine::CommandLine::set({"kavo", "disable_connectivity"});
    runCheck();
    EXPECT_EQ(ConnectivityChecker::Status(), ConnectivityStatus::CONNECTED);
    EXPECT_TRUE(console.contains("Disable connectivitiy verification (Arg)!"));
    EXPECT_TRUE(console.contains("ConnectivityChecker is disabled, will give success!"));
    // The other five probes are refused at unused ports and leave no trace at the service. This
    // one gets a 500 from it, which is what shows that probing still took place.
    EXPECT_EQ(service->requestCount("/probe/os-network-status"), 1);
}

TEST_F(ConnectivityCheckerTest, MarkerFileInDocumentsDecidesConnected) {
    for (const char* marker : {"/kavo_disable_connectivity", "/kavo_disable_connectivity.txt"}) {
        SCOPED_TRACE(marker);
        arrange(
            {Probe::Refused, Probe::Refused, Probe::Refused, Probe::Refused, Probe::Refused, Probe::Refused});
        const std::string path = engine::Paths::documentsPath() + marker;
        // An empty file will do: its presence decides, not its content. The temporary stream
        // closes at the end of the statement, before the check runs.
        std::ofstream(path) << "";
        console.clear();
        runCheck();
        EXPECT_EQ(ConnectivityChecker::Status(), ConnectivityStatus::CONNECTED);
        EXPECT_TRUE(console.contains("Disable connectivitiy verification (File)!"));
        // Removed before the next round, so that the second name has to work without the first.
        std::filesystem::remove(path);
    }
    // The probes are still refused from the last arrange(). With the marker gone the result turns
    // to NOT_CONNECTED, so the file is looked for at each check and not remembered.
    console.clear();
    runCheck();
    EXPECT_EQ(ConnectivityChecker::Status(), ConnectivityStatus::NOT_CONNECTED);
}

TEST_F(ConnectivityCheckerTest, QuittingDuringACheckLeavesNoThreadBehind) {
    // Far longer than the two seconds allowed below, so a teardown that waited for the probes to
    // time out would fail the test.
    ConnectivityChecker::ProbeTimeoutMs = 20000;
    for (const char* path : kPaths) service->setReply(path, {Behaviour::Stall});
    ConnectivityChecker::CheckInternet();
    runtime->stepFrames(3);
    const auto start = std::chrono::steady_clock::now();
    runtime.reset();  // tears the scenes down: the checker cancels and joins its probes
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The status is static and can be read after the runtime is gone. Left at CHECKING, it would
    // make a later check look as if one were still running.
    EXPECT_NE(ConnectivityChecker::Status(), ConnectivityStatus::CHECKING);
}

}  // namespace
