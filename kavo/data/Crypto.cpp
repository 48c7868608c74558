/*
 * Turns text into DES-CBC ciphertext carried as Base64, and back in the reverse order. Both
 * constructors pass the key through usableKey, so the stored key is either exactly 8 bytes or
 * empty, and runCipher, which serves both directions, refuses the empty one. OpenSSL's providers
 * are loaded on the way into each cipher run, and only the first run does any work. The Base64
 * helpers need no key and can be used on their own.
 */
#include "kavo/data/Crypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/Console.h"
#include "kavo/common/Base64.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Data::IO::Common {

namespace {

constexpr std::size_t kKeySize = 8;

// Gives back an 8-byte key unchanged and maps any other length to the empty string, the one "no
// key" mark that runCipher tests.
std::string usableKey(const std::string& key) {
    if (key.size() != kKeySize) {
        engine::Console::error(
            "Crypto: the save-file key must be 8 characters; save files cannot be read or written");
        return {};
    }
    return key;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string runCipher(const std::string& key, const std::string& input, bool encrypt) {
    if (key.empty()) throw std::runtime_error("Crypto: no usable save-file key");
    // This has to come before the cipher is initialised: DES is found through the loaded
    // providers, so a missing one shows up as a failed init below.
    Crypto::loadProviders();
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = EVP_des_cbc();
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (!ctx || !cipher || EVP_CipherInit_ex2(ctx.get(), cipher, k, k, encrypt ? 1 : 0, nullptr) != 1)
        throw std::runtime_error("Crypto: DES-CBC is not available (OpenSSL legacy provider missing?)");

    // PKCS#7 padding adds 1 to 8 bytes, so one extra block is always enough room: 13 bytes become
    // 16, and 16 become 24.
    std::string out(input.size() + kKeySize, '\0');
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1)
        throw std::runtime_error(encrypt ? "Crypto: encryption failed"
                                         : "Crypto: the data does not decrypt (wrong key or bad padding)");
    // Cuts the buffer to what was produced. Decrypting drops the padding, so 16 bytes of
    // ciphertext may leave 13 of text.
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace

// A missing config is logged but not thrown, so an owner of a cipher can still be constructed; the
// failure surfaces at the first Encrypt or Decrypt.
Crypto::Crypto() {
    auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    if (!config) {
        engine::Console::error("Crypto: no ProductConfig is loaded, so there is no save-file key");
        return;
    }
    bytes = usableKey(config->key("SAVE_FILE_KEY"));
}

Crypto::Crypto(const std::string& key) : bytes(usableKey(key)) {}

bool Crypto::loadProviders() {
    // Loading any provider explicitly switches off the implicit default one, so both go in. They
    // stay loaded for the process and are unloaded with the other statics at exit.
    struct Providers {
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        ~Providers() {
            if (legacy) OSSL_PROVIDER_unload(legacy);
            if (standard) OSSL_PROVIDER_unload(standard);
        }
    };
    static const Providers providers;
    // Must follow the providers static, which it reads. Being static too, it logs a failure once
    // and keeps the answer, so a failed load is not tried again.
    static const bool loaded = [] {
        if (!providers.legacy)
            engine::Console::error("Crypto: OpenSSL's legacy provider cannot be loaded; DES is unavailable");
        if (!providers.standard)
            engine::Console::error("Crypto: OpenSSL's default provider cannot be loaded");
        return providers.legacy && providers.standard;
    }();
    return loaded;
}

std::string Crypto::Encrypt(const std::string& originalString) const {
    if (originalString.empty())
        throw std::invalid_argument("The string which needs to be encrypted can not be null.");
    return toBase64(runCipher(bytes, originalString, true));
}

// The Base64 is decoded before runCipher looks at the key, so malformed text is reported as such
// even when there is no key.
std::string Crypto::Decrypt(const std::string& encryptedString) const {
    if (encryptedString.empty())
        throw std::invalid_argument("The string which needs to be decrypted can not be null.");
    return runCipher(bytes, fromBase64(encryptedString), false);
}

std::string Crypto::toBase64(const std::string& bytes) {
    return KavoUtils::Common::Base64::encode(bytes);
}

std::string Crypto::fromBase64(const std::string& text) {
    return KavoUtils::Common::Base64::decode(text);
}

}  // namespace KavoUtils::Data::IO::Common
