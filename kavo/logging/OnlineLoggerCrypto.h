#pragma once
// Encryption and signing of the online log's request body: AES-256-CBC with PKCS#7 padding,
// HMAC-SHA256, Base64. The keys are product settings, never constants in code.

#include <string>

namespace KavoUtils::Common::Logging::Online {

class OnlineLoggerCrypto {
public:
    /// `key` and `iv` are the Base64 texts of the product file ("ONLINE_LOG_AES_KEY",
    /// "ONLINE_LOG_AES_IV"): a 32-character and a 16-character text whose characters are the
    /// key and IV bytes.
    OnlineLoggerCrypto(const std::string& key, const std::string& iv);
    ~OnlineLoggerCrypto();
    OnlineLoggerCrypto(const OnlineLoggerCrypto&) = delete;
    OnlineLoggerCrypto& operator=(const OnlineLoggerCrypto&) = delete;

    /// The key decoded to 32 bytes and the IV to 16.
    bool IsValid() const { return valid_; }

    /// The UTF-8 text encrypted and returned as standard Base64. An empty text is an argument
    /// error ("The string which needs to be encrypted can not be null."); an invalid key a
    /// runtime error (neither message contains key material).
    std::string EncryptBody(const std::string& originalString) const;

    /// HMAC-SHA256 of `textToSign` keyed with the bytes of the Base64-decoded `secret`, as 64
    /// lower-case hex digits. An undecodable secret is an argument error.
    static std::string Sign(const std::string& textToSign, const std::string& secret);

    static std::string Base64Encode(const std::string& bytes);
    /// False for text that is not standard padded Base64.
    static bool Base64Decode(const std::string& text, std::string& bytes);
    /// RFC 3986 escaping: everything but letters, digits and "-._~" becomes %XX.
    static std::string EscapeDataString(const std::string& text);

private:
    std::string key_;
    std::string iv_;
    bool valid_ = false;
};

}  // namespace KavoUtils::Common::Logging::Online
