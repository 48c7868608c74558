/*
 * Performs one HTTP request on the calling thread, giving each call its own libcurl easy handle
 * inside its own multi handle. The loop checks the cancel flag, advances the transfer, collects
 * its result and then waits briefly, until the transfer is done, cancelled or refused by libcurl.
 * All three ways out share the cleanup at the end.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <vector>

#include "engine/net/CurlShared.h"

namespace engine {

HttpResponse HttpClient::send(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResponse response;
    netdetail::globalInit();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        response.error = "The HTTP library could not create a transfer";
        return response;
    }
    netdetail::ResponseSink sink;
    sink.maxBytes = request.maxResponseBytes;
    std::vector<char> errorBuffer(netdetail::errorBufferSize() + 1, '\0');
    netdetail::TransferOptions o;
    o.method = request.method;
    o.url = request.url;
    o.body = &request.body;
    // A limit of 0 or less becomes 1 ms, so a blocking caller cannot ask for an endless wait.
    o.timeoutMs = request.timeoutMs < 1 ? 1 : request.timeoutMs;
    o.keepAlive = request.keepAlive;
    o.certificateCheck = request.certificateCheck;
    void* headers = netdetail::configure(easy, o, request.headers, sink, errorBuffer.data());

    // A private transfer pool of one, polled in short slices so a cancel is noticed quickly.
    curl_multi_add_handle(multi, easy);
    CURLcode code = CURLE_OK;
    bool done = false, cancelled = false;
    while (!done) {
        if (cancel && cancel->load()) {
            cancelled = true;
            break;
        }
        int still = 0;
        if (curl_multi_perform(multi, &still) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // The transfer's outcome comes only through this queue; curl_multi_perform reports just
        // the state of the pool.
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                done = true;
            }
        }
        if (!done) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }

    if (cancelled) {
        response.error = "Request cancelled";
    } else if (code != CURLE_OK) {
        response.error = netdetail::errorText(code, errorBuffer.data(), sink);
    } else {
        // A 404 also counts as completed; isSuccess() looks at the status.
        response.completed = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(sink.body);
    }
    // The easy handle leaves the pool before either is destroyed, and the header list goes last
    // because the transfer uses it.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    netdetail::freeHeaders(headers);
    return response;
}

}  // namespace engine
