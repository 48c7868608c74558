// The blocking client on worker threads against the local publisher service.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "PublisherService.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSettings.h"
#include "support/Headless.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using publisher::Behaviour;
using Clock = std::chrono::steady_clock;

// Gives each test its own running service and names the authority behind its certificates as the
// CA file, which the HTTPS requests need to succeed. The CA file is a process-wide setting, so
// TearDown clears it for the tests that follow.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        publisher::ServiceConfig config;
        config.certificates = publisher::testCertificates();
        service = std::make_unique<publisher::PublisherService>(config);
        std::string error;
        ASSERT_TRUE(service->start(error)) << error;
        engine::NetSettings::setCaFile(publisher::testCertificates().caFile);
    }
    void TearDown() override { engine::NetSettings::setCaFile(""); }
    static long msSince(Clock::time_point t) {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
    }
    std::unique_ptr<publisher::PublisherService> service;
};

TEST_F(HttpClientTest, AnswersAndFailures) {
    // `completed` says that a whole answer arrived, whatever its status: a 500 completes without
    // an error text but is no success. A request that did not complete has status 0 here, even
    // where the service had begun to answer.
    struct Case {
        const char* name;
        std::string url;
        publisher::Reply reply;
        long timeoutMs;
        bool completed;
        long status;
    };
    const Case cases[] = {
        {"204", service->httpsUrl("/probe/204"), {}, 3000, true, 204},
        {"200 over http", service->httpUrl("/probe/cdn-trace"), {}, 3000, true, 200},
        {"500", service->httpsUrl("/e"), {Behaviour::Status, 500}, 3000, true, 500},
        {"refused", "http://127.0.0.1:" + std::to_string(publisher::unusedPort()) + "/", {}, 3000, false, 0},
        {"stalled past the timeout", service->httpsUrl("/s"), {Behaviour::Stall}, 300, false, 0},
        {"never finishes", service->httpsUrl("/n"), {Behaviour::NeverFinish}, 300, false, 0},
        {"truncated", service->httpsUrl("/t"), {Behaviour::Truncated}, 3000, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path to prepare is cut from the URL at its last slash, so ".../s" gives "/s"; a row
        // with its own behaviour therefore needs a path of a single segment. Rows with normal
        // behaviour get the service's regular answer for their path.
        if (c.reply.behaviour != Behaviour::Normal)
            service->setReply(c.url.substr(c.url.rfind('/')), c.reply);
        HttpRequest request;
        request.url = c.url;
        request.timeoutMs = c.timeoutMs;
        const auto start = Clock::now();
        const auto response = HttpClient::send(request);
        // The extra second allows for a slow machine: a row with a 300 ms timeout may take up to
        // 1300 ms, while a client that ignored its timeout would overrun.
        EXPECT_LE(msSince(start), c.timeoutMs + 1000);
        EXPECT_EQ(response.completed, c.completed) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.isSuccess(), c.completed && c.status < 300);
        EXPECT_EQ(response.error.empty(), c.completed);
    }
}

TEST_F(HttpClientTest, HugeBodiesAreCutOff) {
    service->setReply("/h", {Behaviour::Huge});
    HttpRequest request;
    request.url = service->httpsUrl("/h");
    // 2 * 1024 * 1024 is the 2097152 quoted in the expected error. The part received before the
    // limit is dropped, so the body ends up empty.
    request.maxResponseBytes = 2 * 1024 * 1024;
    const auto response = HttpClient::send(request);
    EXPECT_FALSE(response.completed);
    EXPECT_NE(response.error.find("larger than 2097152 bytes"), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, WithoutKeepAliveTheConnectionIsClosed) {
    HttpRequest request;
    request.url = service->httpsUrl("/VERSIONS/CHECKER");
    request.keepAlive = false;
    EXPECT_TRUE(HttpClient::send(request).isSuccess());
    ASSERT_EQ(service->requests().size(), 1u);
    // Read on the service's side, so it proves what was sent and not just what the request object
    // was told.
    EXPECT_EQ(service->requests()[0].connection, "close");
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    publisher::ServiceConfig config;
    config.httpPort = -1;
    config.certificates = publisher::untrustedTestCertificates();
    // A second service whose certificates are not covered by the CA file set in SetUp.
    publisher::PublisherService untrusted(config);
    std::string error;
    ASSERT_TRUE(untrusted.start(error)) << error;
    HttpRequest request;
    request.url = untrusted.httpsUrl("/probe/204");
    const auto response = HttpClient::send(request);
    EXPECT_FALSE(response.completed);
    EXPECT_FALSE(response.error.empty());
    // The refusal comes during the TLS handshake, before the request itself is sent, so the
    // service has nothing to count.
    EXPECT_EQ(untrusted.requestCount("/probe/204"), 0);
}

// Runs without the fixture, because it sets both sources of authorities itself and has to put them
// back at the end.
TEST(HttpClientTrustTest, CaFileAddsToTheSystemsAuthorities) {
    // Two authorities: one stands for a public chain in the system's list, the other for a
    // local service's, given as the CA file.
    kavotest::TempDir dir;
    publisher::Certificates publicPki, localPki;
    std::string error;
    ASSERT_TRUE(publisher::makeCertificates(dir.str() + "/public", publicPki, error)) << error;
    ASSERT_TRUE(publisher::makeCertificates(dir.str() + "/local", localPki, error)) << error;
    auto serve = [&](const publisher::Certificates& pki) {
        publisher::ServiceConfig config;
        config.httpPort = -1;
        config.certificates = pki;
        auto service = std::make_unique<publisher::PublisherService>(config);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a lambda that returns the service.
        EXPECT_TRUE(service->start(error)) << error;
        return service;
    };
    auto publicService = serve(publicPki), localService = serve(localPki);
    const char* saved = std::getenv("SSL_CERT_FILE");
    // The value is copied at once because the setenv below may invalidate the pointer from getenv.
    // After that `saved` serves only to tell a variable that was unset from one that was empty.
    const std::string savedSystem = saved ? saved : "";
    setenv("SSL_CERT_FILE", publicPki.caFile.c_str(), 1);
    // A refused certificate leaves the status at 0, so a 204 shows both that the chain was
    // accepted and that the request was answered.
    auto status = [](const std::string& url) {
        HttpRequest request;
        request.url = url;
        request.timeoutMs = 3000;
        return HttpClient::send(request).status;
    };
    engine::NetSettings::setCaFile(localPki.caFile);
    EXPECT_EQ(engine::NetSettings::systemCaFile(), publicPki.caFile);
    // In one run, a server of each chain is trusted.
    EXPECT_EQ(status(publicService->httpsUrl("/probe/204")), 204);
    EXPECT_EQ(status(localService->httpsUrl("/probe/204")), 204);
    // The update tool gets the same list, as a file.
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string bundle = read(engine::NetSettings::trustedCaBundleFile());
    EXPECT_NE(bundle.find(read(publicPki.caFile)), std::string::npos);
    EXPECT_NE(bundle.find(read(localPki.caFile)), std::string::npos);
    engine::NetSettings::setCaFile("");
    // A variable that was not set before is removed again; setting it to an empty string would
    // leave a different environment for later tests.
    if (saved)
        setenv("SSL_CERT_FILE", savedSystem.c_str(), 1);
    else
        unsetenv("SSL_CERT_FILE");
}

TEST_F(HttpClientTest, CancelEndsAStalledRequestPromptly) {
    service->setReply("/s", {Behaviour::Stall});
    // Written by this thread while the worker is inside send, hence atomic. The response needs no
    // such care: the worker alone writes it, and it is read after the join.
    std::atomic<bool> cancel{false};
    engine::HttpResponse response;
    const auto start = Clock::now();
    std::thread worker([&] {
        HttpRequest request;
        request.url = service->httpsUrl("/s");
        // Far above the 1000 ms checked below, so a prompt return can only come from the cancel
        // flag and not from the timeout.
        request.timeoutMs = 20000;
        response = HttpClient::send(request, &cancel);
    });
    // Gives the worker time to get its request going, so that the cancel meets a waiting request;
    // the pause counts towards the measured time.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel = true;
    worker.join();
    EXPECT_LT(msSince(start), 1000);
    EXPECT_EQ(response.error, "Request cancelled");
}

TEST_F(HttpClientTest, ParallelWorkers) {
    std::vector<std::thread> workers;
    // The workers share only this counter and the service; the result is checked once, on the main
    // thread, after they have been joined.
    std::atomic<int> ok{0};
    for (int i = 0; i < 6; ++i)
        workers.emplace_back([&] {
            HttpRequest request;
            request.url = service->httpsUrl("/probe/captive-portal");
            request.timeoutMs = 5000;
            request.keepAlive = false;
            if (HttpClient::send(request).isSuccess()) ++ok;
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(ok.load(), 6);
}

}  // namespace
