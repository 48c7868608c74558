#pragma once
// The log service's side of the online log: the body is the percent-escaped Base64 of the
// AES-256-CBC cipher text, ";", and the HMAC-SHA256 of that Base64 text in lower-case hex.

#include <string>

namespace publisher {

/// The three shared secrets as the product file holds them (Base64 texts).
struct LogKeys {
    std::string aesKeyBase64;
    std::string aesIvBase64;
    std::string signatureSecretBase64;
};

struct ReceivedLog {
    std::string contentType;
    std::string body;          // exactly as received
    std::string cipherBase64;  // the unescaped Base64 cipher text
    std::string signature;     // the hex signature as sent
    bool signatureValid = false;
    bool decrypted = false;
    std::string json;   // the decrypted text when `decrypted`
    std::string error;  // why the body was rejected, "" when it was accepted
    bool accepted() const { return signatureValid && decrypted; }
};

/// Checks the signature and decrypts `body`; never throws.
ReceivedLog openLogBody(const std::string& body, const LogKeys& keys, const std::string& contentType = "");

/// Standard Base64 with padding; false for any other text.
bool base64Decode(const std::string& text, std::string& out);
/// RFC 3986 percent-decoding; false for a malformed escape.
bool percentDecode(const std::string& text, std::string& out);

}  // namespace publisher
