/*
 * Fetches typed replies from the publisher's REST API without blocking the main loop. A public
 * call such as the version check wraps a coroutine in a standalone host; the coroutine sends the
 * request, polls it once per frame, and passes the body to a strict reader that fills an
 * APIResponse. That reader leaves the payload to a readData specialisation for the type, so the
 * envelope checks are shared. Failures on the way, from transport to unreadable data, end as an
 * ERROR response through the same single callback.
 */
#include "kavo/net/APIClient.h"

#include <algorithm>
#include <memory>

#include "engine/core/Console.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "kavo/common/StandaloneRoutineHost.h"
#include "kavo/net/ApiJson.h"
#include "kavo/net/CertHandlerManager.h"
#include "kavo/net/ServerVersionConverter.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Data::API {

using detail::member;
using nlohmann::json;

// The instance is allocated once and never deleted, so no destructor runs at process exit while a
// request routine might still be using it.
APIClient& APIClient::Instance() {
    static APIClient* instance = new APIClient();
    return *instance;
}

// Without a loaded product the result is an empty string. The loop strips every trailing slash, so
// "host/api//" becomes "host/api" and the single "/" added by the request routine never doubles.
std::string APIClient::BASE_URL() {
    const auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    std::string base = config ? config->publisherAddress("API_BASE") : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

void APIClient::GetAppVersion(const std::string& packageName, VersionCallback callback, float timeout) {
    engine::Console::log("Checking version number for package: " + packageName);
    // The callback is moved into the routine, so the caller's copy need not outlive this call.
    KavoUtils::Common::StandaloneRoutineHost::StartRoutine(
        SendGetRequestRoutine<Responses::ServerVersion>("Products/Version/" + packageName,
                                                        std::move(callback), timeout),
        "API_VERSION_CHECK", KavoUtils::Common::StandaloneRoutineHost::DestroyMode::DELAYED, false);
}

namespace {
// Declared without a general definition on purpose of dispatch: a reply type lacking its own
// specialisation below fails to build instead of being read wrongly.
template <class T>
bool readData(const json& data, T& out, std::string& error);

template <>
bool readData<Responses::ServerVersion>(const json& data, Responses::ServerVersion& out, std::string& error) {
    // The converter takes text, so the already parsed subtree is written out again; this is the
    // recursion that the depth limit in ParseResponse guards.
    return Converter::ServerVersionConverter::ReadJson(data.dump(), out, error);
}
}  // namespace

// Works on a local response and assigns `out` only in the last step, so a failed read leaves the
// caller's object untouched and just sets `error`.
template <class T>
bool APIClient::ParseResponse(const std::string& text, APIResponse<T>& out, std::string& error) {
    // Refused before parsing: writing a deep "Data" back to text would recurse once per level.
    if (!engine::jsonDepthWithin(text)) {
        error = "the reply nests deeper than " + std::to_string(engine::MAX_JSON_DEPTH) + " levels";
        return false;
    }
    // The final false turns parse exceptions off; bad text comes back as a discarded value, which
    // the next test catches along with arrays and bare values.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the reply is not a JSON object";
        return false;
    }
    APIResponse<T> r;
    const json* status = member(doc, "Status");
    if (!status) {
        error = "the reply has no \"Status\"";
        return false;
    }
    // Status is accepted as the integer 0 or 1, or as the exact texts "OK" and "ERROR". Unlike
    // member names, these texts are case-sensitive: "ok", 2, 1.0 and true are all refused.
    if (status->is_number_integer() && (status->get<long long>() == 0 || status->get<long long>() == 1)) {
        r.Status = status->get<long long>() == 0 ? APIStatus::OK : APIStatus::ERROR;
    } else if (status->is_string() &&
               (status->get<std::string>() == "OK" || status->get<std::string>() == "ERROR")) {
        r.Status = status->get<std::string>() == "OK" ? APIStatus::OK : APIStatus::ERROR;
    } else {
        error = "\"Status\" is neither 0 (OK) nor 1 (ERROR)";
        return false;
    }
    // A missing or null message is fine and leaves the text empty; any other non-string value
    // rejects the whole reply.
    if (const json* message = member(doc, "Message"); message && !message->is_null()) {
        if (!message->is_string()) {
            error = "\"Message\" is not a text";
            return false;
        }
        r.Message = message->get<std::string>();
    }
    // Absent and null data both leave the optional empty and still count as a successful read, so
    // callers must test Data even when Status is OK. Data is read whatever the status was.
    if (const json* data = member(doc, "Data"); data && !data->is_null()) {
        T value;
        if (!readData<T>(*data, value, error)) return false;
        r.Data = std::move(value);
    }
    out = std::move(r);
    return true;
}

// `method` and `callback` are taken by value because the coroutine outlives the call that created
// it; references would dangle after the first suspension.
template <class T>
engine::Routine APIClient::SendGetRequestRoutine(std::string method,
                                                 std::function<void(const APIResponse<T>&)> callback,
                                                 float timeout) {
    // The backstop for a timeout of 0.4 is 400 + 1000 = 1400 ms; a negative timeout is treated as
    // 0 and gives 1000 ms.
    auto request = engine::WebRequest::get(BASE_URL() + "/" + method);
    // The routine's own wait below ends the request after `timeout`; the request's limit, a
    // second later, is only a backstop should the routine stop being stepped. (A limit rounded
    // to whole seconds would turn a timeout under half a second into none at all.)
    request->setTimeoutMs(static_cast<long>(std::max(0.f, timeout) * 1000.0f) + 1000);
    CertHandler::CertHandlerManager::ApplyCertHandler(*request);
    request->send();
    // Borrowed pointer, valid until `request` is reset at the end of the routine.
    engine::WebRequest* const r = request.get();

    co_await engine::nextFrame();
    // The clock starts after the first frame has passed, so that frame is not charged to
    // `timeout`. With a timeout of 0 the loop ends at its first test.
    const double start = engine::Time::realtimeSinceStartup();
    while (!r->isDone() && engine::Time::realtimeSinceStartup() - start < timeout)
        co_await engine::nextFrame();

    APIResponse<T> response;
    if (r->result() == engine::WebRequestResult::Success) {
        std::string error;
        if (!ParseResponse<T>(r->text(), response, error)) {
            // A reply we cannot read is an error answer, never an exception that skips the callback.
            engine::Console::error("API reply could not be read: " + error);
            // Clears whatever was there before the error is filled in, so the callback sees no
            // data next to an ERROR status.
            response = {};
            response.Status = APIStatus::ERROR;
            response.Message = "Malformed reply: " + error;
        }
    } else {
        engine::Console::error("API request failed: " + r->error());
        // The body of a failed reply can be anything; a bounded excerpt is enough to diagnose it.
        std::string body = r->text();
        // A 600-byte body is logged as its first 512 bytes plus "...".
        if (body.size() > 512) body = body.substr(0, 512) + "...";
        engine::Console::error("API response: " + body);
        engine::Console::error(std::string("State: ") + engine::toString(r->result()));
        response.Status = APIStatus::ERROR;
        response.Message = r->error().empty() ? "Unknown error" : r->error();
    }
    // No branch above returns early, so every outcome reaches this one call. The request is
    // released only afterwards.
    if (callback) callback(response);
    request.reset();  // releases (and, when still running, aborts) the request
}

// The templates are defined in this source file, so each reply type needs both instantiations
// here, besides its readData specialisation, before other sources can link against them.
template engine::Routine APIClient::SendGetRequestRoutine<Responses::ServerVersion>(
    std::string, std::function<void(const APIResponse<Responses::ServerVersion>&)>, float);
template bool APIClient::ParseResponse<Responses::ServerVersion>(const std::string&,
                                                                 APIResponse<Responses::ServerVersion>&,
                                                                 std::string&);

}  // namespace KavoUtils::Data::API
