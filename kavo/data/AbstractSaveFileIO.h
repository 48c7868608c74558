#pragma once
// The common part of the save-file back ends: their cipher and the reading of a stored text.

#include <memory>
#include <string>

#include "kavo/data/ICrypto.h"
#include "kavo/data/ISaveFileIO.h"

namespace KavoUtils::Data::IO::Common {

/// Decodes a stored text: plain when not `encrypted`; otherwise decrypted once, and a second
/// time when the first result is not a JSON object (a retried write may have encrypted twice).
/// Raises std::runtime_error(`notParsedMessage`) when neither is JSON; errors of the decryption
/// itself (bad Base64, bad padding) pass through.
std::string decodeStoredText(const ICrypto& crypto, const std::string& stored, bool encrypted,
                             const char* notParsedMessage);

/// True when `contents` parses as a JSON object.
bool verifySaveFileText(const std::string& contents);

template <class T>
class AbstractSaveFileIO : public ISaveFileIO {
public:
    AbstractSaveFileIO() : crypto(std::make_unique<T>()) {}

protected:
    bool TryVerify(const std::string& contents) const { return verifySaveFileText(contents); }
    std::string decode(const std::string& stored, bool encrypted, const char* notParsedMessage) const {
        return decodeStoredText(*crypto, stored, encrypted, notParsedMessage);
    }

    std::unique_ptr<ICrypto> crypto;
};

}  // namespace KavoUtils::Data::IO::Common
