#pragma once
// The publisher's answer about the newest version of a product.

#include <cstdint>
#include <optional>
#include <string>

#include "kavo/net/VersionNumber.h"

namespace KavoUtils::Data::API::Responses {

struct ServerVersion {
    std::optional<VersionNumber> Version;
    /// The download address of the update package ("" when the reply had none).
    std::optional<std::string> URL;
    /// The package size in bytes (0 when the reply had none).
    std::int64_t Size = 0;

    /// A version, an address and a positive size: enough to offer an update.
    bool IsValid() const { return Version.has_value() && URL.has_value() && Size > 0; }
};

}  // namespace KavoUtils::Data::API::Responses
