/*
 * Opens a signed and encrypted log message and records how far it got. The body is split into
 * cipher text and signature, the percent escapes are undone, the HMAC-SHA256 is checked, and only
 * then is the Base64 decoded and decrypted with AES-256-CBC. The first failure sets the error text
 * and returns the record as filled so far, so callers look at its flags and not for exceptions.
 */
#include "LogEnvelope.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace publisher {

// Four characters carry 24 bits, which give three bytes less one for each padding sign. "TWE=" has
// the digits 19, 22, 4 and a padding 0, so it yields the two bytes "Ma". Empty text succeeds with
// empty output; after a failure, out may hold the groups decoded before it.
bool base64Decode(const std::string& text, std::string& out) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    if (text.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned value = 0;
        int pad = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            unsigned digit = 0;
            if (c == '=') {
                // Padding may stand only in the last group and only as its third or fourth
                // character, so "A===" is refused.
                if (i + 4 != text.size() || j < 2) return false;
                ++pad;
            } else {
                // A digit after padding, as in "AB=C", is refused.
                if (pad) return false;
                const auto pos = alphabet.find(c);
                if (pos == std::string::npos) return false;
                digit = static_cast<unsigned>(pos);
            }
            value = (value << 6) | digit;
        }
        out.push_back(static_cast<char>((value >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((value >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(value & 0xFF));
    }
    return true;
}

bool percentDecode(const std::string& text, std::string& out) {
    out.clear();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A plus sign stays a plus sign and does not become a space as in form decoding; it is a
        // Base64 digit and must survive.
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both hex digits must be there: "%4" is refused, while "%41" gives "A".
        if (i + 2 >= text.size()) return false;
        const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

ReceivedLog openLogBody(const std::string& body, const LogKeys& keys, const std::string& contentType) {
    ReceivedLog log;
    log.body = body;
    log.contentType = contentType;
    // The last semicolon is the separator, since a hex signature contains none; an earlier one
    // would stay with the cipher text.
    const auto semicolon = body.rfind(';');
    if (semicolon == std::string::npos) {
        log.error = "no signature separator";
        return log;
    }
    log.signature = body.substr(semicolon + 1);
    if (!percentDecode(body.substr(0, semicolon), log.cipherBase64)) {
        log.error = "malformed percent escape";
        return log;
    }

    std::string aesKey, aesIv, secretText;
    // The cipher reads 32 key bytes and 16 IV bytes through bare pointers, so the lengths are
    // checked here. The signature secret may have any length.
    if (!base64Decode(keys.aesKeyBase64, aesKey) || aesKey.size() != 32 || !base64Decode(keys.aesIvBase64, aesIv) ||
        aesIv.size() != 16 || !base64Decode(keys.signatureSecretBase64, secretText)) {
        log.error = "the service's keys are malformed";
        return log;
    }

    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned macLength = 0;
    // The signature covers the Base64 text after percent decoding, neither the body as received
    // nor the decoded cipher bytes.
    HMAC(EVP_sha256(), secretText.data(), static_cast<int>(secretText.size()),
         reinterpret_cast<const unsigned char*>(log.cipherBase64.data()), log.cipherBase64.size(), mac, &macLength);
    static const char* digits = "0123456789abcdef";
    std::string expected;
    for (unsigned i = 0; i < macLength; ++i) {
        // High half first: 0xAF becomes "af". The digits are lower case, so a signature in upper
        // case does not match.
        expected.push_back(digits[mac[i] >> 4]);
        expected.push_back(digits[mac[i] & 15]);
    }
    // The lengths must agree first, because the comparison reads that many bytes from both.
    // CRYPTO_memcmp takes the same time wherever the difference lies.
    log.signatureValid = expected.size() == log.signature.size() &&
                         CRYPTO_memcmp(expected.data(), log.signature.data(), expected.size()) == 0;
    if (!log.signatureValid) {
        log.error = "signature mismatch";
        return log;
    }

    std::string cipher;
    if (!base64Decode(log.cipherBase64, cipher) || cipher.empty()) {
        log.error = "cipher text is not Base64";
        return log;
    }
    // Frees the context on both the failing and the successful return; a null context is caught by
    // the first test below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // Decryption may need up to one block more than the input while it runs, so there is room to
    // spare; the excess is cut off at the end.
    std::string plain(cipher.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(aesKey.data()),
                                  reinterpret_cast<const unsigned char*>(aesIv.data())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n1,
                          reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n1, &n2) == 1;
    if (!ok) {
        log.error = "decryption failed";
        return log;
    }
    // The final call strips the padding, so the text is shorter than the cipher: 48 cipher bytes
    // holding 40 bytes of text give 32 from the update and 8 from the final call.
    plain.resize(static_cast<std::size_t>(n1 + n2));
    log.json = std::move(plain);
    log.decrypted = true;
    return log;
}

}  // namespace publisher
