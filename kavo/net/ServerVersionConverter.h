#pragma once
// Reads and writes the JSON form of a version reply's data:
// {"Version": "1.4.2", "URL": "https://...", "Size": 12345}.

#include <optional>
#include <string>

#include "kavo/net/ServerVersion.h"

namespace KavoUtils::Data::API::Converter {

class ServerVersionConverter {
public:
    /// Reads a version object (member names in any letter case). "UNKNOWN", an empty or an
    /// unparseable "Version" gives no version; a missing "URL" none; a missing "Size" 0. False
    /// with `error` set when the text is not a JSON object or a member has the wrong type.
    static bool ReadJson(const std::string& json, Responses::ServerVersion& out, std::string& error);
    /// {"Version": "1.4.2" or null, "URL": text or null, "Size": number}.
    static std::string WriteJson(const Responses::ServerVersion& value);
};

}  // namespace KavoUtils::Data::API::Converter
