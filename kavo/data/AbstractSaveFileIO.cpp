#include "kavo/data/AbstractSaveFileIO.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonDepth.h"

namespace KavoUtils::Data::IO::Common {

bool verifySaveFileText(const std::string& contents) {
    // A save file is one JSON object; accepting any JSON value would let a Base64 text that
    // happens to be all digits pass as "plain" and skip the second decryption.
    if (!engine::jsonDepthWithin(contents)) return false;
    const auto doc = nlohmann::json::parse(contents, nullptr, false);
    return !doc.is_discarded() && doc.is_object();
}

std::string decodeStoredText(const ICrypto& crypto, const std::string& stored, bool encrypted,
                             const char* notParsedMessage) {
    if (!encrypted) return stored;
    std::string once = crypto.Decrypt(stored);
    if (verifySaveFileText(once)) return once;
    std::string twice = crypto.Decrypt(once);
    if (verifySaveFileText(twice)) return twice;
    throw std::runtime_error(notParsedMessage);
}

}  // namespace KavoUtils::Data::IO::Common
