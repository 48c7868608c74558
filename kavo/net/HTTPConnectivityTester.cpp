/*
 * Runs one HTTP request on its own thread and turns the outcome into a connected or not-connected
 * result.
 */
#include "kavo/net/HTTPConnectivityTester.h"

#include "engine/core/Console.h"
#include "kavo/net/CertHandlerManager.h"

namespace KavoUtils::Data::Connectivity {

HTTPConnectivityTester::HTTPConnectivityTester(std::string u, bool authoritative, int timeout)
    : url(std::move(u)), _IsAuthorititive(authoritative), timeoutMs(timeout) {}

HTTPConnectivityTester::~HTTPConnectivityTester() {
    // Probe works on this object's members, so the thread must have ended before they go, and a
    // std::thread destroyed while joinable ends the process.
    Cancel();
    Join();
}

void HTTPConnectivityTester::Join() {
    if (worker.joinable()) worker.join();
}

engine::Routine HTTPConnectivityTester::DoTest() {
    engine::HttpRequest request;
    request.url = url;
    request.keepAlive = false;
    request.timeoutMs = timeoutMs;
    // Decided on the main thread; the worker only uses the copy.
    CertHandler::CertHandlerManager::ApplyCertHandler(request);
    // A worker stays joinable after its probe has finished, so a second DoTest starts nothing
    // until Join has been called.
    if (!worker.joinable()) worker = std::thread(&HTTPConnectivityTester::Probe, this, std::move(request));
    co_await engine::nextFrame();
}

void HTTPConnectivityTester::Probe(engine::HttpRequest request) {
    const engine::HttpResponse response = engine::HttpClient::send(request, &cancel);
    if (response.isSuccess()) {
        result = ConnectivityStatus::CONNECTED;
    } else {
        if (!cancel) {
            const std::string why = response.completed ? "HTTP status " + std::to_string(response.status) : response.error;
            engine::Console::error("Test for " + url + " failed! " + why);
        }
        result = ConnectivityStatus::NOT_CONNECTED;
    }
    // The result is stored before the event, so a listener that calls Result already gets the
    // answer.
    testComplete.invoke(*this);
}

}  // namespace KavoUtils::Data::Connectivity
