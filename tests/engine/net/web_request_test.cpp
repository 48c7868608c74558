// Asynchronous web requests against the local publisher service on 127.0.0.1.

#include <chrono>
#include <thread>

#include "PublisherService.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequest.h"
#include "support/Headless.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using publisher::Behaviour;
using Clock = std::chrono::steady_clock;

// Pairs a headless runtime with a local service. The runtime comes up first and goes down last, so
// the service is stopped while the runtime still exists. The CA file is process-wide and is
// cleared again for the tests that follow.
class WebRequestTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        publisher::ServiceConfig config;
        config.certificates = publisher::testCertificates();
        service = std::make_unique<publisher::PublisherService>(config);
        std::string error;
        ASSERT_TRUE(service->start(error)) << error;
        engine::NetSettings::setCaFile(publisher::testCertificates().caFile);
    }
    void TearDown() override {
        engine::NetSettings::setCaFile("");
        service.reset();
        HeadlessTest::TearDown();
    }
    /// Steps frames until the request is done or `limitMs` of wall time passed; returns the wall time.
    long runUntilDone(const WebRequest& r, long limitMs = 5000) {
        const auto start = Clock::now();
        while (!r.isDone() && Clock::now() - start < std::chrono::milliseconds(limitMs)) {
            // Requests advance with frames, so waiting without stepping would never finish one.
            // The short sleep lets real time pass for the network between frames. When the limit
            // is reached the loop simply returns, so callers check isDone() themselves.
            runtime->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
    std::unique_ptr<publisher::PublisherService> service;
};

TEST_F(WebRequestTest, GetOverHttpsTrustsTheConfiguredAuthority) {
    auto r = WebRequest::get(service->httpsUrl("/VERSIONS/CHECKER"));
    r->send();
    EXPECT_FALSE(r->isDone());  // it progresses only with frames
    runUntilDone(*r);
    ASSERT_EQ(r->result(), WebRequestResult::Success) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "OK");
    EXPECT_EQ(r->bytes().size(), 2u);
    EXPECT_EQ(r->error(), "");
}

TEST_F(WebRequestTest, PostSendsHeadersAndBody) {
    auto r = WebRequest::post(service->httpUrl("/api/Logging/WriteLog"), "abc;def", "text/plain");
    r->setHeader("X-Kavo", "1");
    r->send();
    runUntilDone(*r);
    ASSERT_TRUE(r->isDone());
    // The service refuses the unsigned body but has seen it.
    EXPECT_EQ(r->result(), WebRequestResult::ProtocolError);
    auto requests = service->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].contentType, "text/plain");
    // "abc;def" is 3 + 1 + 3 = 7 bytes, so the body arrived whole.
    EXPECT_EQ(requests[0].bodySize, 7u);
    ASSERT_EQ(service->receivedLogs().size(), 1u);
    EXPECT_EQ(service->receivedLogs()[0].body, "abc;def");
}

// One row of the table below. A `maxBytes` of 0 leaves the request's own limit untouched, and an
// empty `errorPart` asks for no particular wording. `responseCode` is what the request reports
// even when it fails: an answer cut short after its status line still has 200, while one that
// never began has 0.
struct FailureCase {
    const char* name;
    publisher::Reply reply;
    long timeoutMs;
    std::size_t maxBytes;
    WebRequestResult result;
    const char* errorPart;
    long responseCode;
};

TEST_F(WebRequestTest, EveryBadAnswerEndsWithinItsTimeout) {
    // A complete answer with an error status is a ProtocolError; one that breaks off, grows too
    // large or runs out of time is a ConnectionError. The content of a body is not judged, which
    // is why garbage counts as a success.
    const FailureCase cases[] = {
        {"404 keeps the body", {Behaviour::Status, 404, "missing"}, 3000, 0, WebRequestResult::ProtocolError,
         "HTTP/1.1 404", 404},
        {"500", {Behaviour::Status, 500, "oops"}, 3000, 0, WebRequestResult::ProtocolError, "500", 500},
        {"garbage body is still an answer", {Behaviour::Garbage}, 3000, 0, WebRequestResult::Success, "", 200},
        {"truncated", {Behaviour::Truncated}, 3000, 0, WebRequestResult::ConnectionError, "", 200},
        {"huge", {Behaviour::Huge}, 5000, 1024 * 1024, WebRequestResult::ConnectionError, "larger than", 200},
        {"stalled", {Behaviour::Stall}, 400, 0, WebRequestResult::ConnectionError, "", 0},
        {"never finishes", {Behaviour::NeverFinish}, 400, 0, WebRequestResult::ConnectionError, "", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->setReply("/x", c.reply);
        auto r = WebRequest::get(service->httpsUrl("/x"));
        r->setTimeoutMs(c.timeoutMs);
        if (c.maxBytes) r->setMaxResponseBytes(c.maxBytes);
        r->send();
        // Waits longer than the check below permits, so a late request is still seen to finish and
        // is then reported as too slow. A 400 ms timeout is watched for up to 2400 ms and must end
        // within 1400 ms.
        const long elapsed = runUntilDone(*r, c.timeoutMs + 2000);
        ASSERT_TRUE(r->isDone());
        EXPECT_LE(elapsed, c.timeoutMs + 1000);
        EXPECT_EQ(r->result(), c.result) << r->error();
        // An empty part is found at position 0 of any text, so this check alone would accept a
        // failure without a message; the next one rules that out.
        EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
        if (c.result != WebRequestResult::Success) {
            EXPECT_FALSE(r->error().empty());
        }
        EXPECT_EQ(r->responseCode(), c.responseCode);
        // An error status does not discard the body: the text the service sent with the 404 can
        // still be read.
        if (c.responseCode == 404) {
            EXPECT_EQ(r->text(), "missing");
        }
    }
}

TEST_F(WebRequestTest, RefusedAndNonHttpPeersAreConnectionErrors) {
    publisher::GarbageServer garbage;
    std::string error;
    ASSERT_TRUE(garbage.start(error)) << error;
    // The first port has no listener, so connecting fails; the second accepts the connection but
    // does not answer in HTTP. Both must end as the same kind of error.
    for (int port : {publisher::unusedPort(), garbage.port()}) {
        SCOPED_TRACE(port);
        auto r = WebRequest::get("http://127.0.0.1:" + std::to_string(port) + "/x");
        r->setTimeoutMs(2000);
        r->send();
        runUntilDone(*r);
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
        EXPECT_FALSE(r->error().empty());
    }
}

TEST_F(WebRequestTest, CertificatesAreVerified) {
    publisher::ServiceConfig config;
    config.httpPort = -1;
    config.certificates = publisher::untrustedTestCertificates();
    publisher::PublisherService untrusted(config);
    std::string error;
    ASSERT_TRUE(untrusted.start(error)) << error;

    auto refused = WebRequest::get(untrusted.httpsUrl("/VERSIONS/CHECKER"));
    refused->send();
    runUntilDone(*refused);
    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
    // The handshake fails before the request goes out, so the service never sees it.
    EXPECT_EQ(untrusted.requestCount("/VERSIONS/CHECKER"), 0);

    // The system's authorities do not vouch for the test authority either.
    engine::NetSettings::setCaFile("");
    // The same service is reached successfully while its authority is configured, so the cleared
    // CA file is what makes the difference here.
    auto system = WebRequest::get(service->httpsUrl("/VERSIONS/CHECKER"));
    system->send();
    runUntilDone(*system);
    EXPECT_EQ(system->result(), WebRequestResult::ConnectionError);

    // The debugging aid, used only where the application allows it.
    auto accepted = WebRequest::get(untrusted.httpsUrl("/VERSIONS/CHECKER"));
    // The check belongs to a single request and is set before sending; the refused request above
    // went to this same server.
    accepted->setCertificateCheck(engine::CertificateCheck::AcceptAny);
    accepted->send();
    runUntilDone(*accepted);
    EXPECT_EQ(accepted->result(), WebRequestResult::Success) << accepted->error();
}

TEST_F(WebRequestTest, SecondSendIsReportedAndAbortEndsAtOnce) {
    service->setReply("/slow", {Behaviour::Stall});
    auto r = WebRequest::get(service->httpsUrl("/slow"));
    r->send();
    // The repeated call logs one error and leaves the first request running, which the abort below
    // then ends.
    r->send();
    EXPECT_EQ(console.count(engine::LogType::Error, "send() was called twice"), 1);
    // A few frames let the request get under way, so that the abort meets one in progress. Its
    // result is read straight after the abort, with no frame in between.
    runtime->stepFrames(3);
    r->abort();
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    // Dropping a running request is safe too.
    auto dropped = WebRequest::get(service->httpsUrl("/slow"));
    dropped->send();
    runtime->stepFrames(2);
    // Releases the request while the service is still stalling it; the frames that follow show
    // that the runtime carries on without it.
    dropped.reset();
    runtime->stepFrames(2);
}

TEST_F(WebRequestTest, DownloadedBytesGrowWhileTheBodyArrives) {
    service->setReply("/n", {Behaviour::NeverFinish});
    auto r = WebRequest::get(service->httpsUrl("/n"));
    // The body never completes, so this timeout is what ends the request. It must leave enough
    // time for the first chunk, since isDone() is expected to be false when that chunk is seen.
    r->setTimeoutMs(600);
    r->send();
    EXPECT_EQ(r->downloadedBytes(), 0u);
    const auto start = Clock::now();
    // Stops at the first frame that reports any bytes, or after two seconds if none arrive, in
    // which case the checks below fail instead of the test hanging.
    while (r->downloadedBytes() == 0 && Clock::now() - start < std::chrono::seconds(2)) {
        runtime->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->downloadedBytes(), 12u);  // the first chunk of an answer that never ends
    runUntilDone(*r);
}

TEST_F(WebRequestTest, RequestsOutliveARuntime) {
    service->setReply("/slow", {Behaviour::Stall});
    auto early = WebRequest::get(service->httpsUrl("/slow"));
    early->setTimeoutMs(300);
    early->send();
    runtime->stepFrames(2);
    // Destroyed explicitly before the next is built: a plain assignment would construct the new
    // runtime while the old one was still alive.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(config());
    auto late = WebRequest::get(service->httpsUrl("/VERSIONS/CHECKER"));
    late->send();
    // The frames stepped here belong to the new runtime and drive both requests. The early one,
    // started under the old runtime, still has to reach its 300 ms timeout and end.
    runUntilDone(*late);
    runUntilDone(*early);
    EXPECT_EQ(late->result(), WebRequestResult::Success);
    EXPECT_EQ(early->result(), WebRequestResult::ConnectionError);
}

// Runs a request from inside a routine: it sends, suspends until the request is done, then stores
// the text for the test to read.
class Fetcher : public engine::Component {
public:
    std::string url;
    std::string text;
    bool finished = false;
    engine::Routine fetch() {
        auto r = WebRequest::get(url);
        r->send();
        // The condition holds a plain pointer. It stays valid because `r` lives in the coroutine's
        // frame, which is kept across the co_await.
        WebRequest* raw = r.get();
        co_await engine::until([raw] { return raw->isDone(); });
        // The text is copied into the component before `finished` is set, because the request is
        // released when the routine returns.
        text = r->text();
        finished = true;
    }
};

TEST_F(WebRequestTest, RoutineAwaitsARequest) {
    auto* o = engine::Object::create("fetcher");
    auto& f = o->addComponent<Fetcher>();
    // Set before fetch() is called, since the routine reads it to build its request.
    f.url = service->httpsUrl("/uploads/LOGGER");
    f.startRoutine(f.fetch());
    const auto start = Clock::now();
    while (!f.finished && Clock::now() - start < std::chrono::seconds(5)) {
        runtime->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(f.finished);
    EXPECT_EQ(f.text, "1");
}

}  // namespace
