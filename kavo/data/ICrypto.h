#pragma once
// The cipher a save-file back end uses before writing and after reading.

#include <string>

namespace KavoUtils::Data::IO::Common {

class ICrypto {
public:
    virtual ~ICrypto() = default;
    /// The stored (Base64) form of `originalString`. Raises std::invalid_argument for an empty
    /// text and std::runtime_error when the cipher cannot work (no key).
    virtual std::string Encrypt(const std::string& originalString) const = 0;
    /// The text that `Encrypt` was given. Raises std::invalid_argument for an empty text and
    /// std::runtime_error for text that is not Base64 or does not decrypt (wrong key, bad padding).
    virtual std::string Decrypt(const std::string& encryptedString) const = 0;
};

}  // namespace KavoUtils::Data::IO::Common
