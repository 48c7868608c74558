#pragma once
// JSON helpers shared by the API readers (internal to kavo/net: includes the JSON library).

#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>

namespace KavoUtils::Data::API::detail {

/// The member of `object` whose name equals `name` ignoring letter case, or null.
inline const nlohmann::json* member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return &it.value();
    }
    return nullptr;
}

}  // namespace KavoUtils::Data::API::detail
