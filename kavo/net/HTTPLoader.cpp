/*
 * Sends a GET, or a form POST when form data was given, and reports the outcome through an event.
 * The constructors fix the address and the optional form; load then runs as a routine that creates
 * the request, waits for it and hands it to dispatchEvent. Listeners need to subscribe before that
 * routine gets to its end.
 */
#include "kavo/net/HTTPLoader.h"

#include <cctype>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "kavo/net/CertHandlerManager.h"

namespace KavoUtils::Data {

bool HTTPLoader::forceNoCache = false;
static const engine::ProcessState::Registrar g_noCacheReset{"HTTPLoader",
                                                            [] { HTTPLoader::forceNoCache = false; }};

namespace {
std::string escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte is read as unsigned because a negative char would index hex out of range; 0xC3
    // gives the halves 12 and 3 and so "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}
}  // namespace

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // Even an empty name and value add "=", so out is empty only before the first field.
        if (!out.empty()) out += '&';
        out += escape(name) + "=" + escape(value);
    }
    return out;
}

HTTPLoader::HTTPLoader(std::string address) : url(std::move(address)) {
    if (forceNoCache)
        url += (url.find('?') != std::string::npos ? "&r=" : "?r=") +
               std::to_string(engine::Random::range(1, 10000));
}

HTTPLoader::HTTPLoader(std::string address, WebForm data) : HTTPLoader(std::move(address)) {
    formData = std::move(data);
}

HTTPLoader::~HTTPLoader() = default;

std::int64_t HTTPLoader::loadedBytes() const {
    return loader ? static_cast<std::int64_t>(loader->downloadedBytes()) : 0;
}

engine::Routine HTTPLoader::load() {
    // The reference held by the routine keeps a shared loader alive across the waits; it is null
    // for a loader without a shared owner.
    const std::shared_ptr<HTTPLoader> keepAlive = weak_from_this().lock();
    co_await engine::endOfFrame();
    loader = formData ? engine::WebRequest::post(url, formData->Encode()) : engine::WebRequest::get(url);
    CertHandler::CertHandlerManager::ApplyCertHandler(*loader);
    loader->send();
    engine::WebRequest* const request = loader.get();
    co_await engine::until([request] { return request->isDone(); });
    co_await engine::seconds(0.5f);
    if (LoadComplete.hasSubscribers()) dispatchEvent(*loader);
}

void HTTPLoader::dispatchEvent(const engine::WebRequest& request) {
    if (!LoadComplete.hasSubscribers()) {
        engine::Console::warning("HTTPLoeader will not dispatch event, no listeners!");
        return;
    }
    HTTPResult result;
    // The raw bytes are filled in after a failure as well; only error and content depend on the
    // outcome.
    result.bytes = request.bytes();
    if (request.result() == engine::WebRequestResult::ConnectionError ||
        request.result() == engine::WebRequestResult::ProtocolError) {
        result.error = request.error();
    } else {
        result.content = request.text();
    }
    LoadComplete.invoke(*this, result);
}

}  // namespace KavoUtils::Data
