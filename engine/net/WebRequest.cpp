/*
 * Runs HTTP requests side by side on the main thread without blocking it. send() prepares a
 * libcurl easy handle and adds it to one shared pool, which a frame hook steps before each update.
 * When libcurl reports a transfer as ended, the pool finds the request through the pointer stored
 * in the handle, detaches it and lets Impl::finish() turn the outcome into result, error and body.
 * The pool does not own the requests, so abort() and the destructor must take theirs out before
 * freeing the handle. Nothing here is locked.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "engine/core/Console.h"
#include "engine/net/CurlShared.h"
#include "engine/runtime/Frames.h"

namespace engine {

struct WebRequest::Impl {
    // Non-null from send() until finish() or abort() frees it; the other methods read it as "a
    // transfer is held".
    CURL* easy = nullptr;
    void* headerList = nullptr;
    // The transfer is configured with this sink and the error buffer, so both must keep their
    // address while it runs. Living in the heap-allocated Impl gives them that.
    netdetail::ResponseSink sink;
    std::vector<char> errorBuffer = std::vector<char>(netdetail::errorBufferSize() + 1, '\0');

    static void finish(WebRequest& r, CURLcode code);
};

namespace {

/// The one transfer pool of the main thread, stepped by a frame hook while transfers run.
struct Pool {
    CURLM* multi = nullptr;
    std::vector<WebRequest*> running;
    // 0 means that no hook is registered.
    int hookId = 0;
    // Owned by the hook; when the hook list is cleared (a runtime ends) it tells the pool to
    // register again for the next runtime.
    struct HookGuard {
        ~HookGuard();
    };

    static Pool& get() {
        static Pool* pool = new Pool();  // lives for the process: requests may outlive any runtime
        return *pool;
    }

    void ensureHook() {
        if (hookId != 0) return;
        // All copies of the hook share this guard, so hookId returns to 0 only when the last copy
        // is destroyed, not when a temporary one goes.
        auto guard = std::make_shared<HookGuard>();
        hookId = FrameHooks::add(FramePhase::BeforeUpdate, [guard] { Pool::get().step(); });
    }

    void add(WebRequest* r, CURL* easy) {
        if (!multi) {
            netdetail::globalInit();
            multi = curl_multi_init();
        }
        curl_multi_add_handle(multi, easy);
        running.push_back(r);
        ensureHook();
        Frames::keepAwake();
    }

    // Only detaches; freeing the easy handle and the header list is left to the caller.
    void removeHandle(WebRequest* r, CURL* easy) {
        std::erase(running, r);
        if (multi && easy) curl_multi_remove_handle(multi, easy);
    }

    void step() {
        // The hook stays registered while idle, so a step without transfers must cost nothing.
        if (!multi || running.empty()) return;
        int still = 0;
        curl_multi_perform(multi, &still);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out now because libcurl invalidates `msg` once the handle is removed from the
            // pool.
            const CURLcode code = msg->data.result;
            WebRequest* r = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
            if (!r) continue;
            // Must come before finish(), which destroys the easy handle.
            removeHandle(r, easy);
            WebRequest::Impl::finish(*r, code);
        }
        if (!running.empty()) Frames::keepAwake();
    }
};

Pool::HookGuard::~HookGuard() { Pool::get().hookId = 0; }

std::string statusError(const WebRequest& r, long code, const std::string& statusLine) {
    (void)r;
    // Without a received status line, a 404 reads "HTTP/1.1 404".
    if (!statusLine.empty()) return statusLine;
    return "HTTP/1.1 " + std::to_string(code);
}

}  // namespace

// The transport code is tested before the status: a 200 answer cut off halfway is a
// ConnectionError with responseCode 200, while a complete 503 is a ProtocolError. The body
// received so far is kept in either case.
void WebRequest::Impl::finish(WebRequest& r, CURLcode code) {
    Impl& impl = *r.impl_;
    long status = 0;
    curl_easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &status);
    r.responseCode_ = status;
    r.body_.assign(impl.sink.body.begin(), impl.sink.body.end());
    // Swapping with an empty string releases the memory, which clear() need not do; otherwise a
    // large body would be held twice.
    std::string().swap(impl.sink.body);
    if (code != CURLE_OK) {
        r.result_ = WebRequestResult::ConnectionError;
        r.error_ = netdetail::errorText(code, impl.errorBuffer.data(), impl.sink);
    } else if (status >= 400) {
        r.result_ = WebRequestResult::ProtocolError;
        r.error_ = statusError(r, status, impl.sink.statusLine);
    } else {
        r.result_ = WebRequestResult::Success;
        r.error_.clear();
    }
    netdetail::freeHeaders(impl.headerList);
    impl.headerList = nullptr;
    curl_easy_cleanup(impl.easy);
    // From here on downloadedBytes() counts body_ instead of the emptied sink.
    impl.easy = nullptr;
}

const char* toString(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)), impl_(std::make_unique<Impl>()) {}

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body, std::string contentType) {
    std::shared_ptr<WebRequest> r(new WebRequest("POST", std::move(url)));
    r->requestBody_ = std::move(body);
    r->setHeader("Content-Type", contentType);
    return r;
}

WebRequest::~WebRequest() {
    // Only a request still in transfer has a handle here; without the detaching, the pool would
    // keep a dangling pointer.
    if (impl_ && impl_->easy) {
        Pool::get().removeHandle(this, impl_->easy);
        netdetail::freeHeaders(impl_->headerList);
        curl_easy_cleanup(impl_->easy);
    }
}

std::uint64_t WebRequest::downloadedBytes() const {
    return impl_ && impl_->easy ? impl_->sink.body.size() : body_.size();
}

// Names compare without regard to case, so setting "content-type" replaces the "Content-Type" that
// post() added. The new header goes to the end of the list.
void WebRequest::setHeader(const std::string& name, const std::string& value) {
    auto same = [&](const std::pair<std::string, std::string>& h) {
        return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                      std::tolower(static_cast<unsigned char>(b)); });
    };
    std::erase_if(headers_, same);
    headers_.emplace_back(name, value);
}

void WebRequest::send() {
    if (sent_) {
        Console::error("WebRequest: send() was called twice for " + url_ + "; create a new request instead");
        return;
    }
    // Never reset, so a request whose setup fails below cannot be sent again either.
    sent_ = true;
    netdetail::globalInit();
    impl_->easy = curl_easy_init();
    if (!impl_->easy) {
        result_ = WebRequestResult::ConnectionError;
        error_ = "The HTTP library could not create a transfer";
        return;
    }
    impl_->sink.maxBytes = maxResponseBytes_;
    netdetail::TransferOptions o;
    o.method = method_;
    o.url = url_;
    // Passed by pointer, so requestBody_ must stay unchanged until the transfer ends.
    o.body = &requestBody_;
    o.timeoutMs = timeoutMs_;
    o.certificateCheck = certificateCheck_;
    impl_->headerList = netdetail::configure(impl_->easy, o, headers_, impl_->sink, impl_->errorBuffer.data());
    // This is how Pool::step() gets from a finished handle back to its request.
    curl_easy_setopt(impl_->easy, CURLOPT_PRIVATE, this);
    Pool::get().add(this, impl_->easy);
}

void WebRequest::abort() {
    // Does nothing before send() or after the end, so an earlier result is never overwritten.
    if (!impl_->easy || isDone()) return;
    Pool::get().removeHandle(this, impl_->easy);
    netdetail::freeHeaders(impl_->headerList);
    impl_->headerList = nullptr;
    curl_easy_cleanup(impl_->easy);
    impl_->easy = nullptr;
    // Keeps the partial body for bytes() and text(); responseCode() stays 0, as only finish() sets
    // it.
    body_.assign(impl_->sink.body.begin(), impl_->sink.body.end());
    result_ = WebRequestResult::ConnectionError;
    error_ = "Request aborted";
}

}  // namespace engine
