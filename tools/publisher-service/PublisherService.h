#pragma once
// A local stand-in for the publisher's web site, REST API service and download server: real
// HTTP and HTTPS servers on 127.0.0.1, for tests and demo runs.
//
//   publisher::PublisherService service(config);
//   service.start(error);
//   service.httpsUrl("/VERSIONS/CHECKER");            // "https://127.0.0.1:PORT/VERSIONS/CHECKER"
//   service.setReply("/probe/204", {publisher::Behaviour::Status, 500});
//   service.waitForLogs(1, 3000);
//
// Routes: "/VERSIONS/CHECKER" (200), "/uploads/LOGGER" (the switch document), POST
// "/api/Logging/WriteLog" (checks, decrypts and keeps the body), "/api/Products/Version/<package>"
// (the version reply), "/probe/204", "/probe/captive-portal", "/probe/cdn-trace",
// "/probe/os-network-status", "/probe/distribution-check" (the public connectivity checks),
// "/videos/<file>" and "/downloads/<file>" (files of the content folder). Anything else is 404.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Certificates.h"
#include "LogEnvelope.h"

namespace publisher {

/// How the service answers one path (set with `setReply`; any method).
enum class Behaviour {
    Normal,       // the service's own answer
    Status,       // `status` with `body`
    Stall,        // waits `stallMs` (or until the service stops), then answers normally
    Garbage,      // 200 with random bytes
    Truncated,    // announces a longer body than it sends, then closes the connection
    Huge,         // 200 with `hugeBytes` bytes, sent as fast as the client reads
    NeverFinish,  // starts a body and never ends it (until `stallMs` or the service stops)
    Slow,         // 200 with `body` (its length announced), `chunkBytes` at a time, `chunkDelayMs` apart
};

struct Reply {
    Reply() = default;
    Reply(Behaviour b, int s = 200, std::string text = {}) : behaviour(b), status(s), body(std::move(text)) {}
    Behaviour behaviour = Behaviour::Normal;
    int status = 200;
    std::string body;
    long stallMs = 10L * 60 * 1000;
    std::size_t hugeBytes = 300u * 1024u * 1024u;
    std::size_t chunkBytes = 16u * 1024u;
    long chunkDelayMs = 20;
};

struct ServiceConfig {
    std::string bindAddress = "127.0.0.1";
    /// 0: any free port; -1: no server of that kind.
    int httpsPort = 0;
    int httpPort = 0;
    /// The HTTPS server's certificate and key (required when httpsPort >= 0).
    Certificates certificates;
    LogKeys keys;
    /// The switch document's text.
    std::string loggerSwitch = "1";
    /// The version reply: the text as is when `versionReply` is set, else built from the rest.
    std::string versionReply;
    std::string serverVersion = "0.1.0";
    std::string packageUrl;
    std::int64_t packageSize = 0;
    /// When set, a version request for another package is answered with an error status.
    std::string packageName;
    /// Files served under "/videos/" and "/downloads/" ("" = none).
    std::string contentDir;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string connection;  // the request's "Connection" header
    std::size_t bodySize = 0;
    bool secure = false;
};

class PublisherService {
public:
    explicit PublisherService(ServiceConfig config);
    ~PublisherService();
    PublisherService(const PublisherService&) = delete;
    PublisherService& operator=(const PublisherService&) = delete;

    /// Binds and starts the servers. False with `error` set when a port or certificate fails.
    bool start(std::string& error);
    /// Stops the servers; stalled answers end at once. Safe to call twice.
    void stop();

    int httpsPort() const { return httpsPort_; }
    int httpPort() const { return httpPort_; }
    /// "https://127.0.0.1:PORT" + path (path starts with "/").
    std::string httpsUrl(const std::string& path = "/") const;
    std::string httpUrl(const std::string& path = "/") const;

    // Behaviours, thread-safe
    void setReply(const std::string& path, Reply reply);
    void clearReplies();
    void setLoggerSwitch(const std::string& body);
    void setVersionReply(const std::string& json);
    void setServerVersion(const std::string& version, const std::string& url, std::int64_t size);

    // What the service received, thread-safe
    std::vector<ReceivedLog> receivedLogs() const;
    /// Waits until at least `count` log bodies have arrived; false on timeout.
    bool waitForLogs(std::size_t count, int timeoutMs) const;
    std::vector<RecordedRequest> requests() const;
    int requestCount(const std::string& path) const;
    void clearRecords();

    struct Servers;

private:
    void dispatch(const void* request, void* response, bool secure);
    bool waitStopping(long ms) const;  // true when the service stops first

    ServiceConfig config_;
    std::unique_ptr<Servers> servers_;
    int httpsPort_ = -1;
    int httpPort_ = -1;

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<ReceivedLog> logs_;
    std::vector<RecordedRequest> requests_;
};

/// A TCP listener on 127.0.0.1 that answers every connection with random bytes that are not
/// HTTP, then closes it.
class GarbageServer {
public:
    GarbageServer();
    ~GarbageServer();
    bool start(std::string& error);
    void stop();
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

/// A TCP port of 127.0.0.1 on which nothing listens (a connection to it is refused).
int unusedPort();

}  // namespace publisher
