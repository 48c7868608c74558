#pragma once
// The client of the publisher's REST API.

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "kavo/net/APIResponse.h"
#include "kavo/net/ServerVersion.h"

namespace KavoUtils::Data::API {

class APIClient {
public:
    using VersionCallback = std::function<void(const APIResponse<Responses::ServerVersion>&)>;

    /// Created on first use; lives for the process.
    static APIClient& Instance();

    /// The API base address (scheme, host and path, no trailing "/"): the product's publisher
    /// address "API_BASE".
    static std::string BASE_URL();

    /// Asks for the newest version of `packageName` on a standalone host "API_VERSION_CHECK".
    /// `callback` is always called once, on the main thread, with an ERROR response when the
    /// request fails, times out after `timeout` seconds, or the reply cannot be read.
    void GetAppVersion(const std::string& packageName, VersionCallback callback, float timeout);

    /// The request routine: GET BASE_URL + "/" + `method`, waits at most `timeout` seconds,
    /// reads the reply into an APIResponse of T and calls `callback` with it.
    template <class T>
    engine::Routine SendGetRequestRoutine(std::string method, std::function<void(const APIResponse<T>&)> callback,
                                          float timeout);

    /// Reads a whole API reply {"Status", "Message", "Data"}; false with `error` set when it is
    /// not one. Member names in any letter case.
    template <class T>
    static bool ParseResponse(const std::string& text, APIResponse<T>& out, std::string& error);

private:
    APIClient() = default;
};

}  // namespace KavoUtils::Data::API
