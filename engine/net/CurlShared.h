#pragma once
// What the asynchronous and the blocking client share: global set-up and the options every
// transfer gets. Internal to engine/net; the handles are passed as the library's opaque pointer.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetSettings.h"

namespace engine::netdetail {

/// Collects a response: the body up to a limit and the last status line.
struct ResponseSink {
    std::string body;
    std::size_t maxBytes = NetSettings::defaultMaxResponseBytes;
    bool overflow = false;
    std::string statusLine;
};

/// Process-wide library set-up, once, from any thread.
void globalInit();

struct TransferOptions {
    std::string method;
    std::string url;
    const std::string* body = nullptr;  // must outlive the transfer
    long timeoutMs = 0;
    bool keepAlive = true;
    CertificateCheck certificateCheck = CertificateCheck::Verify;
};

/// Sets every option of `easy` (a CURL*) for one transfer into `sink`; `errorBuffer` must hold
/// the library's error-buffer size and outlive the transfer. Returns the header list, which the
/// caller frees with `freeHeaders` after the transfer.
void* configure(void* easy, const TransferOptions& options,
                const std::vector<std::pair<std::string, std::string>>& headers, ResponseSink& sink,
                char* errorBuffer);
void freeHeaders(void* list);
/// The library's error-buffer size.
std::size_t errorBufferSize();
/// The text for a finished transfer's library code: the error buffer when filled, else the
/// library's description, with the size limit named when that was the cause.
std::string errorText(int code, const char* errorBuffer, const ResponseSink& sink);

}  // namespace engine::netdetail
