/*
 * Turns the data of a version reply from JSON text into a ServerVersion and back. Reading fills a
 * local value and hands it over only once the members present have passed their type checks, so a
 * failed read leaves the caller's `out` as it was. A null member is treated like an absent one,
 * which is how the null that WriteJson puts out for an empty value reads back as empty.
 */
#include "kavo/net/ServerVersionConverter.h"

#include "engine/core/JsonDepth.h"
#include "kavo/net/ApiJson.h"

namespace KavoUtils::Data::API::Converter {

using detail::member;
using nlohmann::json;

bool ServerVersionConverter::ReadJson(const std::string& text, Responses::ServerVersion& out,
                                      std::string& error) {
    if (!engine::jsonDepthWithin(text)) {
        error = "the version data nests deeper than " + std::to_string(engine::MAX_JSON_DEPTH) + " levels";
        return false;
    }
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the version data is not a JSON object";
        return false;
    }
    Responses::ServerVersion v;
    if (const json* version = member(doc, "Version"); version && !version->is_null()) {
        if (!version->is_string()) {
            error = "\"Version\" is not a text";
            return false;
        }
        // A text that is not a version, such as "UNKNOWN", leaves Version empty and the read still
        // succeeds.
        v.Version = VersionNumber::Parse(version->get_ref<const std::string&>());
    }
    if (const json* url = member(doc, "URL"); url && !url->is_null()) {
        if (!url->is_string()) {
            error = "\"URL\" is not a text";
            return false;
        }
        v.URL = url->get<std::string>();
    }
    if (const json* size = member(doc, "Size"); size && !size->is_null()) {
        // The number's JSON form counts: 12345 passes, 12345.0 is refused.
        if (!size->is_number_integer()) {
            error = "\"Size\" is not a whole number";
            return false;
        }
        v.Size = size->get<std::int64_t>();
    }
    out = std::move(v);
    return true;
}

std::string ServerVersionConverter::WriteJson(const Responses::ServerVersion& value) {
    json j;
    j["Version"] = value.Version ? json(value.Version->ToString()) : json(nullptr);
    j["URL"] = value.URL ? json(*value.URL) : json(nullptr);
    j["Size"] = value.Size;
    return j.dump();
}

}  // namespace KavoUtils::Data::API::Converter
