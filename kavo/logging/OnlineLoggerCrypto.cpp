/*
 * Encrypts and signs text, with the Base64 and percent-escaping helpers this needs. The
 * constructor decodes key and IV once and records whether both have the right length;
 * EncryptBody() refuses to work otherwise and returns its ciphertext as Base64. Sign() is static
 * and independent of that state: it decodes its own secret on each call. Decoded key bytes are
 * wiped after use, in the destructor or at the end of Sign().
 */
#include "kavo/logging/OnlineLoggerCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace KavoUtils::Common::Logging::Online {

namespace {
const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Packs up to three bytes into 24 bits and emits four 6-bit digits, with '=' for digits that have
// no input byte. "Ma" gives 0x4D6100, digits 19, 22 and 4, and so "TWE=". The unsigned char casts
// keep bytes from 0x80 up from sign-extending over the other bits.
std::string OnlineLoggerCrypto::Base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back(n > 2 ? kAlphabet[v & 63] : '=');
    }
    return out;
}

// Reverses Base64Encode() in groups of four characters; empty text succeeds with empty output. On
// failure `out` may already hold the bytes of earlier groups, so callers must check the result
// before using it.
bool OnlineLoggerCrypto::Base64Decode(const std::string& text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    const std::string alphabet = kAlphabet;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int pad = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            unsigned digit = 0;
            if (c == '=') {
                // Padding is accepted only as the third or fourth character of the last group; the
                // check below refuses a digit that follows it.
                if (i + 4 != text.size() || j < 2) return false;
                ++pad;
            } else {
                const auto pos = alphabet.find(c);
                if (pad || pos == std::string::npos) return false;
                digit = static_cast<unsigned>(pos);
            }
            v = (v << 6) | digit;
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        // Each '=' takes one byte off the group: "TWE=" has one and yields two bytes.
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return true;
}

// Works on bytes, not characters, so a two-byte UTF-8 character such as C3 A9 becomes "%C3%A9".
std::string OnlineLoggerCrypto::EscapeDataString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

OnlineLoggerCrypto::OnlineLoggerCrypto(const std::string& key, const std::string& iv) {
    // The chain stops at the first failure, so a bad key leaves iv_ empty. The exact sizes matter
    // because AES-256-CBC reads 32 key bytes and 16 IV bytes through bare pointers, with no length
    // passed.
    valid_ = Base64Decode(key, key_) && key_.size() == 32 && Base64Decode(iv, iv_) && iv_.size() == 16;
}

OnlineLoggerCrypto::~OnlineLoggerCrypto() {
    if (!key_.empty()) OPENSSL_cleanse(key_.data(), key_.size());
    if (!iv_.empty()) OPENSSL_cleanse(iv_.data(), iv_.size());
}

std::string OnlineLoggerCrypto::EncryptBody(const std::string& originalString) const {
    if (originalString.empty()) throw std::invalid_argument("The string which needs to be encrypted can not be null.");
    if (!valid_) throw std::runtime_error("the online log key or IV of the product is not usable");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // PKCS#7 padding adds 1 to 16 bytes, so 32 spare bytes are enough. A 16-byte text grows to 32
    // bytes, a 5-byte text to 16.
    std::string cipher(originalString.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.data()),
                           reinterpret_cast<const unsigned char*>(iv_.data())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out, &n1, reinterpret_cast<const unsigned char*>(originalString.data()),
                          static_cast<int>(originalString.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), out + n1, &n2) == 1;
    if (!ok) throw std::runtime_error("AES-256-CBC encryption failed");
    cipher.resize(static_cast<std::size_t>(n1 + n2));
    return Base64Encode(cipher);
}

std::string OnlineLoggerCrypto::Sign(const std::string& textToSign, const std::string& secret) {
    std::string key;
    if (!Base64Decode(secret, key)) throw std::invalid_argument("the signing secret is not Base64");
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(textToSign.data()),
         textToSign.size(), mac, &length);
    // The local copy of the decoded secret is wiped as soon as the digest exists, before the
    // string releases its memory.
    OPENSSL_cleanse(key.data(), key.size());
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // High half first, so a byte 0x0A becomes "0a" and the 32 digest bytes always give 64
        // digits.
        out.push_back(hex[mac[i] >> 4]);
        out.push_back(hex[mac[i] & 15]);
    }
    return out;
}

}  // namespace KavoUtils::Common::Logging::Online
