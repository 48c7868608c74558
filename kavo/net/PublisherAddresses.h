#pragma once
// Points the product's publisher addresses at another server (a local service for a demo or a
// test run), keeping each address's path.

#include <string>

namespace KavoUtils::Interface {
class ProductConfig;
}

namespace KavoUtils::Data {

struct PublisherAddresses {
    /// Replaces the scheme, host and port of every publisher address of `config`, and of its
    /// download and streaming bases, with those of `baseUrl` ("https://127.0.0.1:9443"); paths
    /// stay. False (logged, nothing changed) unless `baseUrl` is an http or https address with a
    /// host and without blanks or control characters.
    static bool Override(KavoUtils::Interface::ProductConfig& config, const std::string& baseUrl);
};

}  // namespace KavoUtils::Data
