#pragma once
// DES-CBC with PKCS#7 padding and Base64 text: the save files' cipher. The key is the product's
// "SAVE_FILE_KEY" (8 ASCII characters), used as the initialisation vector too, so every build
// with the same product file reads the same save files.

#include <string>

#include "kavo/data/ICrypto.h"

namespace KavoUtils::Data::IO::Common {

class Crypto : public ICrypto {
public:
    /// Takes the key from the live ProductConfig. Without one (or with a key that is not 8
    /// characters) an error is logged and every Encrypt/Decrypt raises std::runtime_error.
    Crypto();
    /// A cipher with the given 8-character key (tools and tests that read the product file).
    explicit Crypto(const std::string& key);

    std::string Encrypt(const std::string& originalString) const override;
    std::string Decrypt(const std::string& encryptedString) const override;

    /// Loads OpenSSL's "legacy" provider (DES lives there) beside the "default" one. Runs once;
    /// later calls do nothing. Called by the first Crypto, and may be called at start-up.
    static bool loadProviders();

    /// Standard Base64 with padding and no line breaks.
    static std::string toBase64(const std::string& bytes);
    /// Strict Base64: the standard alphabet, correct padding; blanks and line breaks are
    /// skipped. Raises std::runtime_error for anything else.
    static std::string fromBase64(const std::string& text);

private:
    std::string bytes;  // the 8 key bytes, also the IV; empty when there is no usable key
};

}  // namespace KavoUtils::Data::IO::Common
