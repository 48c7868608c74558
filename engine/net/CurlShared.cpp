#include "engine/net/CurlShared.h"

#include <curl/curl.h>

#include <csignal>
#include <mutex>

#include "engine/core/Console.h"

namespace engine::netdetail {

namespace {
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<ResponseSink*>(user);
    const std::size_t n = size * count;
    if (sink->body.size() + n > sink->maxBytes) {
        sink->overflow = true;
        return 0;  // makes the library end the transfer with a write error
    }
    sink->body.append(data, n);
    return n;
}

std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<ResponseSink*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.pop_back();
        sink->statusLine = line;
        // A redirect or an interim answer starts a new body.
        sink->body.clear();
        sink->overflow = false;
    }
    return n;
}

bool isHttps(const std::string& url) {
    return url.size() >= 8 && (url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0);
}
}  // namespace

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A TLS write to a connection the peer has closed raises SIGPIPE, which would end the
        // process; the failed write is reported as an error of that request instead. Child
        // processes start with default signal handling again.
        std::signal(SIGPIPE, SIG_IGN);
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            Console::error("Net: the HTTP library failed to start");
    });
}

std::size_t errorBufferSize() {
    return CURL_ERROR_SIZE;
}

void* configure(void* easy, const TransferOptions& o,
                const std::vector<std::pair<std::string, std::string>>& headers, ResponseSink& sink,
                char* errorBuffer) {
    CURL* h = static_cast<CURL*>(easy);
    errorBuffer[0] = '\0';
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, o.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never follow a secure address to a plain one.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(o.url) ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, NetSettings::connectTimeoutMs);
    if (o.timeoutMs > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, o.timeoutMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, NetSettings::stallTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &readHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &sink);

    if (o.certificateCheck == CertificateCheck::Verify) {
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // A CA file adds to the system's authorities: both go in, as one list the library copies.
        const std::string trusted = NetSettings::trustedCaPem();
        if (!trusted.empty()) {
            curl_blob blob{const_cast<char*>(trusted.data()), trusted.size(), CURL_BLOB_COPY};
            curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
        }
    } else {
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    }

    if (o.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (o.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        const std::string* body = o.body;
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body ? body->data() : "");
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, o.method.c_str());
        if (o.body && !o.body->empty()) {
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, o.body->data());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(o.body->size()));
        }
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // The library would otherwise wait for a "100 Continue" before sending larger bodies.
    list = curl_slist_append(list, "Expect:");
    if (!o.keepAlive) {
        list = curl_slist_append(list, "Connection: close");
        curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    return list;
}

void freeHeaders(void* list) {
    curl_slist_free_all(static_cast<curl_slist*>(list));
}

std::string errorText(int code, const char* errorBuffer, const ResponseSink& sink) {
    if (sink.overflow) return "Response larger than " + std::to_string(sink.maxBytes) + " bytes";
    if (errorBuffer && errorBuffer[0]) return errorBuffer;
    return curl_easy_strerror(static_cast<CURLcode>(code));
}

}  // namespace engine::netdetail
