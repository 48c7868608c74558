#pragma once
// One GET or form POST with a completion event.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class WebRequest;
}

namespace KavoUtils::Data {

/// Form fields sent as "application/x-www-form-urlencoded".
class WebForm {
public:
    void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    /// "name=value&..." with both escaped.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

class HTTPLoader : public std::enable_shared_from_this<HTTPLoader> {
public:
    struct HTTPResult {
        std::string content;              // the response as text ("" after a failure)
        std::string error;                // "" after success
        std::vector<std::uint8_t> bytes;  // the raw response
    };
    /// Raised when the request has finished; the loader and the result are transient.
    using LoadCompleteListener = std::function<void(HTTPLoader& target, const HTTPResult& result)>;

    /// When set, new loaders add "r=<1..9999>" to their address so no cache answers. Off by default.
    static bool forceNoCache;

    explicit HTTPLoader(std::string address);
    HTTPLoader(std::string address, WebForm data);
    ~HTTPLoader();

    engine::Event<HTTPLoader&, const HTTPResult&> LoadComplete;

    const std::string& address() const { return url; }
    /// Bytes downloaded so far by the running request; 0 before it starts.
    std::int64_t loadedBytes() const;

    /// The request routine; run it on one of the caller's components. A loader made with
    /// std::make_shared stays alive until its routine ends; otherwise it must outlive it.
    engine::Routine load();
    /// Raises LoadComplete for a finished request (a warning when nobody listens).
    void dispatchEvent(const engine::WebRequest& loader);

private:
    std::optional<WebForm> formData;
    std::string url;
    std::shared_ptr<engine::WebRequest> loader;
};

}  // namespace KavoUtils::Data
