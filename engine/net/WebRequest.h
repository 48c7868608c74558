#pragma once
// Asynchronous web requests. They progress once a frame on the main thread and finish there, so
// a routine can wait for one:
//
//   auto req = engine::WebRequest::get("https://example.org/x");
//   req->setTimeoutMs(4000);
//   req->send();
//   co_await engine::until([&] { return req->isDone(); });
//   if (req->result() == engine::WebRequestResult::Success) use(req->text());

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetSettings.h"

namespace engine {

/// How a request ended. `ProtocolError` is an HTTP status of 400 or more (the body is kept);
/// `ConnectionError` is everything that kept a complete answer from arriving (refused, name
/// lookup, certificate, timeout, abort, a body over the size limit).
enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* toString(WebRequestResult result);

/// One HTTP(S) request. Main thread only. Create it with `get` or `post`, configure it, `send`
/// it, then poll `isDone` once a frame. Destroying a running request aborts it.
class WebRequest {
public:
    static std::shared_ptr<WebRequest> get(std::string url);
    /// A POST of `body` with the header "Content-Type: `contentType`".
    static std::shared_ptr<WebRequest> post(std::string url, std::string body,
                                            std::string contentType = "application/x-www-form-urlencoded");
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Configuration, before `send`
    /// Adds or replaces a request header.
    void setHeader(const std::string& name, const std::string& value);
    /// Whole-request limit in milliseconds; 0 (default) is none, a stalled transfer still ends
    /// after `NetSettings::stallTimeoutSeconds`.
    void setTimeoutMs(long ms) { timeoutMs_ = ms < 0 ? 0 : ms; }
    long timeoutMs() const { return timeoutMs_; }
    void setCertificateCheck(CertificateCheck check) { certificateCheck_ = check; }
    CertificateCheck certificateCheck() const { return certificateCheck_; }
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }

    /// Starts the transfer. A second call is a programming error and is reported, not repeated.
    void send();
    /// Ends a running transfer at once with `ConnectionError` and the error "Request aborted".
    void abort();

    // State and results
    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    /// The HTTP status of the (last) response, 0 before one arrived.
    long responseCode() const { return responseCode_; }
    /// The raw response body received so far.
    const std::vector<std::uint8_t>& bytes() const { return body_; }
    /// The response body as text.
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    /// Why the request failed ("" on success). For an HTTP error, the status line ("HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    /// Body bytes received so far, also while the request runs.
    std::uint64_t downloadedBytes() const;
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    struct Impl;

private:
    WebRequest(std::string method, std::string url);
    friend struct Impl;

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::vector<std::pair<std::string, std::string>> headers_;
    long timeoutMs_ = 0;
    CertificateCheck certificateCheck_ = CertificateCheck::Verify;
    std::size_t maxResponseBytes_ = NetSettings::defaultMaxResponseBytes;

    bool sent_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string statusLine_;
    std::vector<std::uint8_t> body_;
    std::string error_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
