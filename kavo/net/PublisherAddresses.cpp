/*
 * Moves the publisher's configured addresses to another server while keeping their paths. Override
 * first checks the new base address, and only then rewrites the publisher table and the two base
 * URLs, so a refused address leaves the configuration unchanged.
 */
#include "kavo/net/PublisherAddresses.h"

#include "engine/core/Console.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Data {

namespace {
/// The "scheme://authority" part of an http(s) address, or "" when it has none.
std::string origin(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return {};
    const std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return {};
    const auto pathStart = url.find_first_of("/?#", schemeEnd + 3);
    // With scheme http, schemeEnd is 4 and the authority starts at 7; a slash at 13 gives a length
    // of 13 - 4 - 3 = 6.
    const std::string authority = url.substr(
        schemeEnd + 3, pathStart == std::string::npos ? std::string::npos : pathStart - schemeEnd - 3);
    if (authority.empty() || authority.find('@') != std::string::npos) return {};
    return scheme + "://" + authority;
}

std::string rebase(const std::string& url, const std::string& newOrigin) {
    const std::string old = origin(url);
    if (old.empty()) return url;  // not an address (or "UNDEFINED"): left alone
    // The old origin is an exact prefix of url, so its length marks where the path, query or
    // fragment to keep begins.
    return newOrigin + url.substr(old.size());
}
}  // namespace

bool PublisherAddresses::Override(KavoUtils::Interface::ProductConfig& config, const std::string& baseUrl) {
    for (unsigned char c : baseUrl) {
        if (c <= 0x20 || c == 0x7F) {
            engine::Console::error("PublisherAddresses: the address \"" + baseUrl +
                                   "\" contains blanks or control characters");
            return false;
        }
    }
    const std::string newOrigin = origin(baseUrl);
    // Only a single slash may follow the origin; it is not carried over, since the rebased
    // addresses bring their own path.
    if (newOrigin.empty() || (baseUrl.size() > newOrigin.size() && baseUrl.substr(newOrigin.size()) != "/")) {
        engine::Console::error("PublisherAddresses: \"" + baseUrl +
                               "\" is not an http or https address of a server (scheme, host and port only)");
        return false;
    }
    for (auto& [name, address] : config.publisher) address = rebase(address, newOrigin);
    config.DOWNLOAD_URL_BASE = rebase(config.DOWNLOAD_URL_BASE, newOrigin);
    config.STREAMING_URL_BASE = rebase(config.STREAMING_URL_BASE, newOrigin);
    engine::Console::log("PublisherAddresses: the publisher's services are at " + newOrigin);
    return true;
}

}  // namespace KavoUtils::Data
