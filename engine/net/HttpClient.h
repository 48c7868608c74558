#pragma once
// A blocking HTTP(S) client for worker threads, with millisecond timeouts and cancellation.

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetSettings.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// Whole-request limit in milliseconds (typical 4000-10000); always at least 1.
    long timeoutMs = 10000;
    /// False sends "Connection: close" and never reuses the connection.
    bool keepAlive = true;
    CertificateCheck certificateCheck = CertificateCheck::Verify;
    std::size_t maxResponseBytes = NetSettings::defaultMaxResponseBytes;
};

struct HttpResponse {
    /// A complete HTTP answer arrived (of any status); false with `error` set otherwise.
    bool completed = false;
    long status = 0;
    std::string body;
    /// Transport failure text ("" when completed).
    std::string error;
    /// A completed answer with a 2xx status.
    bool isSuccess() const { return completed && status >= 200 && status < 300; }
};

struct HttpClient {
    /// Performs `request` on the calling thread and returns when it has finished, failed, timed
    /// out, or `cancel` (when given) turned true; a cancelled request returns within about 50 ms
    /// with the error "Request cancelled". Thread-safe; never throws.
    static HttpResponse send(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace engine
