/*
 * Up to two HTTP servers, one with TLS, pass their requests to a single dispatcher, which records
 * each one, then plays the reply scripted for its path or gives the built-in answer. Handlers run
 * on server worker threads while a test changes and reads state from its own thread, so replies,
 * records, settings and the stop flag are guarded by one mutex. A shared condition variable wakes
 * waiters when a request or log arrives or the service stops. Ports are known only after a
 * successful start. A separate raw TCP listener answers connections with random bytes.
 */
#include "PublisherService.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace publisher {

namespace fs = std::filesystem;

// Defined here so that the header needs no httplib types. A server pointer is null when its port
// setting is negative. The threads must be joined before this is destroyed, because destroying a
// joinable std::thread ends the process.
struct PublisherService::Servers {
    std::unique_ptr<httplib::SSLServer> https;
    std::unique_ptr<httplib::Server> http;
    std::thread httpsThread, httpThread;
};

namespace {

// The generator is thread-local, so concurrent handlers and the garbage listener can draw from it
// without a lock.
std::string randomBytes(std::size_t n) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

// The caller appends the name to the content folder, so a name with a separator is refused:
// "clip.mp4" passes, "../clip.mp4" does not.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Gives both servers the same limits and one handler. The private dispatch method arrives as a
// member pointer because only a member such as start() can name it. The handler keeps a reference
// to the service, so the service must outlive the server threads; its destructor sees to that
// through stop().
void configure(httplib::Server& server, PublisherService& service, bool secure,
               void (PublisherService::*dispatch)(const void*, void*, bool)) {
    // Every answer closes its connection, so stopping never waits on an idle kept-alive client.
    server.set_keep_alive_max_count(1);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // httplib itself turns away a body over 16 MiB, so such a request never reaches dispatch and
    // leaves no record.
    server.set_payload_max_length(16u * 1024u * 1024u);
    // A stalled or slow answer occupies its worker until it ends, so 24 of them at once make
    // further requests to that server wait. httplib takes ownership of the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(24); };
    auto handler = [&service, secure, dispatch](const httplib::Request& req, httplib::Response& res) {
        (service.*dispatch)(&req, &res, secure);
    };
    // The patterns are catch-alls because paths are told apart in dispatch, which lets a scripted
    // reply cover a path that has no built-in route.
    server.Get(R"(/.*)", handler);
    server.Post(R"(/.*)", handler);
    server.Put(R"(/.*)", handler);
    server.Delete(R"(/.*)", handler);
}

}  // namespace

PublisherService::PublisherService(ServiceConfig config) : config_(std::move(config)) {}

PublisherService::~PublisherService() { stop(); }

// The servers are built in a local object and moved into servers_ only once every wanted port is
// bound, so a failed start leaves servers_ empty and may be tried again.
bool PublisherService::start(std::string& error) {
    if (servers_) {
        error = "the service is already running";
        return false;
    }
    {
        std::lock_guard lock(lock_);
        // Clears the flag left by an earlier stop(), otherwise stalled answers would end at once
        // after a restart. Scripted replies and records are kept across restarts.
        stopping_ = false;
    }
    // A client that hangs up mid-answer must not end the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    auto s = std::make_unique<Servers>();
    // Brings httplib's two bind calls to one result: 0 asks for a free port and yields its number,
    // while a fixed port such as 8443 yields 8443 or -1. A port of 0 or less therefore means
    // failure in both cases.
    auto bind = [&](httplib::Server& server, int wanted, int& port) -> bool {
        port = wanted == 0 ? server.bind_to_any_port(config_.bindAddress)
                           : (server.bind_to_port(config_.bindAddress, wanted) ? wanted : -1);
        if (port <= 0) {
            error = "cannot listen on " + config_.bindAddress + ":" + std::to_string(wanted);
            return false;
        }
        return true;
    };
    if (config_.httpsPort >= 0) {
        s->https = std::make_unique<httplib::SSLServer>(config_.certificates.certFile.c_str(),
                                                        config_.certificates.keyFile.c_str());
        // A certificate or key that cannot be loaded shows up as an invalid server, and checking
        // before the bind keeps that error apart from a busy port.
        if (!s->https->is_valid()) {
            error = "the HTTPS server cannot use " + config_.certificates.certFile;
            return false;
        }
        configure(*s->https, *this, true, &PublisherService::dispatch);
        if (!bind(*s->https, config_.httpsPort, httpsPort_)) return false;
    }
    if (config_.httpPort >= 0) {
        s->http = std::make_unique<httplib::Server>();
        configure(*s->http, *this, false, &PublisherService::dispatch);
        if (!bind(*s->http, config_.httpPort, httpPort_)) {
            if (s->https) s->https->stop();
            return false;
        }
    }
    // Connections that arrive before a thread listens wait in the socket's backlog.
    if (s->https) s->httpsThread = std::thread([server = s->https.get()] { server->listen_after_bind(); });
    // The thread captures the raw server pointer rather than s, which is moved away on the next
    // line; the server object itself stays at the same address.
    if (s->http) s->httpThread = std::thread([server = s->http.get()] { server->listen_after_bind(); });
    servers_ = std::move(s);
    return true;
}

// The order matters: the flag and the notification first release handlers sleeping in
// waitStopping, then the servers stop, then the threads are joined. Without the first step a join
// could last as long as a stalled answer, ten minutes by default. servers_ is not guarded by
// lock_, so start() and stop() must not run at the same time.
void PublisherService::stop() {
    if (!servers_) return;
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The cast gives both list entries the same base pointer type; a server that was not
    // configured is null and skipped. The wait below gives up after 2000 sleeps of 1 ms.
    for (httplib::Server* server : {static_cast<httplib::Server*>(servers_->https.get()), servers_->http.get()}) {
        if (!server) continue;
        // A server whose thread has not reached its loop yet would miss the stop.
        for (int i = 0; i < 2000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server->stop();
    }
    if (servers_->httpsThread.joinable()) servers_->httpsThread.join();
    if (servers_->httpThread.joinable()) servers_->httpThread.join();
    // An empty servers_ is what marks the service as stopped and lets start() run again. The port
    // numbers keep their last values.
    servers_.reset();
}

// The host is the loopback address whatever bindAddress says, and before a successful start the
// port in the text is -1.
std::string PublisherService::httpsUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(httpsPort_) + path;
}
std::string PublisherService::httpUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + path;
}

// The key is compared with the whole request path, without wildcards. A request already being
// answered keeps the copy of the reply it took.
void PublisherService::setReply(const std::string& path, Reply reply) {
    std::lock_guard lock(lock_);
    replies_[path] = std::move(reply);
}
void PublisherService::clearReplies() {
    std::lock_guard lock(lock_);
    replies_.clear();
}
void PublisherService::setLoggerSwitch(const std::string& body) {
    std::lock_guard lock(lock_);
    config_.loggerSwitch = body;
}
// A non-empty text is sent as is for every package; an empty one brings back the reply built from
// the separate fields.
void PublisherService::setVersionReply(const std::string& json) {
    std::lock_guard lock(lock_);
    config_.versionReply = json;
}
// The fixed text has to be cleared, since it would otherwise take precedence over the fields set
// here.
void PublisherService::setServerVersion(const std::string& version, const std::string& url, std::int64_t size) {
    std::lock_guard lock(lock_);
    config_.versionReply.clear();
    config_.serverVersion = version;
    config_.packageUrl = url;
    config_.packageSize = size;
}

std::vector<ReceivedLog> PublisherService::receivedLogs() const {
    std::lock_guard lock(lock_);
    return logs_;
}

// Counts logs kept since the last clearRecords(), rejected ones included, so it returns at once
// when enough are already there.
bool PublisherService::waitForLogs(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return logs_.size() >= count; });
}

std::vector<RecordedRequest> PublisherService::requests() const {
    std::lock_guard lock(lock_);
    return requests_;
}

// Counts across methods and both servers; each comparison adds 0 or 1.
int PublisherService::requestCount(const std::string& path) const {
    std::lock_guard lock(lock_);
    int n = 0;
    for (const auto& r : requests_) n += r.path == path;
    return n;
}

void PublisherService::clearRecords() {
    std::lock_guard lock(lock_);
    logs_.clear();
    requests_.clear();
}

// The wait releases lock_, so other requests carry on meanwhile. Notifications for requests and
// logs only cause the flag to be checked again; they do not end the wait early.
bool PublisherService::waitStopping(long ms) const {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

// The untyped pointers keep httplib out of the header and must be exactly the request and response
// that configure passes. Several workers may run this at the same time.
void PublisherService::dispatch(const void* requestPtr, void* responsePtr, bool secure) {
    const auto& req = *static_cast<const httplib::Request*>(requestPtr);
    auto& res = *static_cast<httplib::Response*>(responsePtr);
    Reply reply;
    ServiceConfig config;
    {
        std::lock_guard lock(lock_);
        // Recorded before the answer is chosen, so requests that get a scripted failure are
        // counted too.
        requests_.push_back({req.method, req.path, req.get_header_value("Content-Type"),
                             req.get_header_value("Connection"), req.body.size(), secure});
        // A path without a scripted reply keeps the default Reply, whose behaviour is Normal.
        if (auto it = replies_.find(req.path); it != replies_.end()) reply = it->second;
        // Working on a copy lets the answer be built without the lock and keeps its fields
        // consistent if a setter runs meanwhile.
        config = config_;
    }
    changed_.notify_all();

    // Cases that break go on to the built-in routes below; cases that return have set up the
    // complete answer.
    switch (reply.behaviour) {
        case Behaviour::Normal: break;
        case Behaviour::Status:
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
            return;
        case Behaviour::Stall:
            // True means the service is stopping, so the client gets 503 at once; after a full
            // wait the built-in answer follows.
            if (waitStopping(reply.stallMs)) {
                res.status = 503;
                return;
            }
            break;
        case Behaviour::Garbage:
            res.status = 200;
            res.set_content(randomBytes(4096), "application/json");
            return;
        case Behaviour::Truncated: {
            // An empty body would announce zero bytes and could not be cut short, so 2048 filler
            // bytes replace it. The announced length is then 4096.
            const std::string body = reply.body.empty() ? std::string(2048, 'x') : reply.body;
            res.status = 200;
            res.set_content_provider(body.size() * 2, "application/json",
                                     [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The second call comes with offset 2048 in that example;
                                         // returning false makes httplib drop the connection with
                                         // half the body missing.
                                         if (offset >= body.size()) return false;  // closes mid-body
                                         sink.write(body.data() + offset, body.size() - offset);
                                         return true;
                                     });
            return;
        }
        case Behaviour::Huge: {
            res.status = 200;
            const std::string block(64 * 1024, 'h');
            // httplib calls the provider after dispatch has returned, so the block is captured by
            // value. The default 300 MiB takes 4800 calls of 64 KiB, and the flag is checked
            // before each so that stop() need not wait for the rest.
            res.set_content_provider(reply.hugeBytes, "application/octet-stream",
                                     [this, block](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                         {
                                             std::lock_guard lock(lock_);
                                             if (stopping_) return false;
                                         }
                                         return sink.write(block.data(), std::min(length, block.size()));
                                     });
            return;
        }
        case Behaviour::Slow: {
            res.status = 200;
            // Shared because the provider outlives this call and may be copied; copies then refer
            // to one body.
            auto body = std::make_shared<const std::string>(reply.body);
            // A chunk size of zero would never advance the offset, so at least one byte is sent
            // per call.
            const std::size_t chunk = std::max<std::size_t>(1, reply.chunkBytes);
            const long delayMs = reply.chunkDelayMs;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [this, body, chunk, delayMs](std::size_t offset, std::size_t length,
                                                                  httplib::DataSink& sink) {
                                         // The first piece goes out without delay. A body of 40000
                                         // bytes with the default settings is sent as 16384, 16384
                                         // and 7232 bytes, with a 20 ms wait before the second and
                                         // third.
                                         if (offset > 0 && delayMs > 0 && waitStopping(delayMs)) return false;
                                         const std::size_t n = std::min({chunk, length, body->size() - offset});
                                         return sink.write(body->data() + offset, n);
                                     });
            return;
        }
        case Behaviour::NeverFinish: {
            res.status = 200;
            const long stallMs = reply.stallMs;
            // Not a compressible type: a compressing server would hold the first piece back.
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, stallMs, sent = false](std::size_t, httplib::DataSink& sink) mutable {
                                                 // The first call sends the 12 bytes of an unfinished
                                                 // JSON object. The second waits, then returns false
                                                 // whether time ran out or the service stopped, so
                                                 // the body never gets its closing chunk.
                                                 if (!sent) {
                                                     sent = true;
                                                     return sink.write("{\"Status\":0,", 12);
                                                 }
                                                 waitStopping(stallMs);
                                                 return false;
                                             });
            return;
        }
    }

    const std::string& path = req.path;
    if (path == "/VERSIONS/CHECKER") {
        res.set_content("OK", "text/plain");
    } else if (path == "/uploads/LOGGER") {
        res.set_content(config.loggerSwitch, "text/plain");
    } else if (path == "/api/Logging/WriteLog" && req.method == "POST") {
        // Opened outside the lock, so decryption does not hold up other requests.
        ReceivedLog log = openLogBody(req.body, config.keys, req.get_header_value("Content-Type"));
        // The verdict and the reason are taken out now because the log is moved into the list
        // before the answer is written.
        const bool accepted = log.accepted();
        const std::string why = log.error;
        {
            std::lock_guard lock(lock_);
            // Rejected bodies are kept as well, so a test can inspect why one failed.
            logs_.push_back(std::move(log));
        }
        changed_.notify_all();
        res.status = accepted ? 200 : 400;
        res.set_content(accepted ? "OK" : why, "text/plain");
    } else if (path.rfind("/api/Products/Version/", 0) == 0) {
        const std::string package = path.substr(std::string("/api/Products/Version/").size());
        // The fixed text comes first, even before the package check. With no packageName set, any
        // package gets the built reply.
        if (!config.versionReply.empty()) {
            res.set_content(config.versionReply, "application/json");
        } else if (!config.packageName.empty() && package != config.packageName) {
            // Only the JSON reports the error; the HTTP status stays 200.
            nlohmann::json j = {{"Status", 1}, {"Message", "Unknown product"}, {"Data", nullptr}};
            res.set_content(j.dump(), "application/json");
        } else {
            // nlohmann turns a list of pairs that start with a string into an object, so "Data"
            // becomes a nested object with three members.
            nlohmann::json j = {{"Status", 0},
                                {"Message", "OK"},
                                {"Data",
                                 {{"Version", config.serverVersion},
                                  {"URL", config.packageUrl},
                                  {"Size", config.packageSize}}}};
            res.set_content(j.dump(), "application/json");
        }
    } else if (path == "/probe/204") {
        res.status = 204;
    } else if (path == "/probe/captive-portal") {
        res.set_content("<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>", "text/html");
    } else if (path == "/probe/cdn-trace") {
        res.set_content("ip=127.0.0.1\nloc=ZZ\nhttp=http/1.1\n", "text/plain");
    } else if (path == "/probe/os-network-status") {
        res.set_content("Network status: online", "text/plain");
    } else if (path == "/probe/distribution-check") {
        res.set_content("The network is online\n", "text/plain");
    } else if ((path.rfind("/videos/", 0) == 0 || path.rfind("/downloads/", 0) == 0) && !config.contentDir.empty()) {
        // The search starts at index 1 to skip the leading slash: in "/videos/a.mp4" it finds the
        // slash at 7, and the name is "a.mp4".
        const std::string name = path.substr(path.find('/', 1) + 1);
        std::ifstream in;
        if (isPlainFileName(name)) in.open(fs::path(config.contentDir) / name, std::ios::binary);
        if (!in) {
            res.status = 404;
            res.set_content("Not found", "text/plain");
            return;
        }
        std::stringstream data;
        data << in.rdbuf();
        // The file has been read into memory whole, and the content type depends only on the
        // ".json" ending.
        res.set_content(data.str(), name.ends_with(".json") ? "application/json" : "application/octet-stream");
    } else {
        res.status = 404;
        res.set_content("Not found", "text/plain");
    }
}

GarbageServer::GarbageServer() = default;
GarbageServer::~GarbageServer() { stop(); }

// The zeroed address leaves the port at 0, so the system picks a free one and getsockname reads it
// back. Call it only while stopped, since assigning to a thread that is still joinable ends the
// process.
bool GarbageServer::start(std::string& error) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "the garbage server cannot listen";
        if (socket_ >= 0) ::close(socket_);
        socket_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    stopping_ = false;
    thread_ = std::thread([this] {
        for (;;) {
            const int client = ::accept(socket_, nullptr, nullptr);
            // accept blocks, so the flag can only be seen once a connection arrives; stop() makes
            // one for that purpose.
            if (stopping_) {
                if (client >= 0) ::close(client);
                return;
            }
            if (client < 0) continue;
            const std::string junk = randomBytes(1500);
            (void)!::send(client, junk.data(), junk.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    });
    return true;
}

// The flag must be set before the wake-up connection, or the thread would serve it as a client and
// block again. The listening socket is closed only after the join, so the thread never accepts on
// a closed descriptor.
void GarbageServer::stop() {
    if (socket_ < 0) return;
    stopping_ = true;
    // Wake the accept with a connection of our own, then close.
    const int poke = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    if (poke >= 0) {
        (void)::connect(poke, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::close(poke);
    }
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
    socket_ = -1;
}

// Lets the system choose a port by binding to port 0, reads the number and releases it. Returns 0
// on failure. Nothing reserves the port afterwards, so it should be used soon.
int unusedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (s >= 0) ::close(s);  // never listened: connections to it are refused
    return port;
}

}  // namespace publisher
