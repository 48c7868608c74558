/*
 * Checks the text encryption of the save files: text goes in, Base64 of DES cipher text comes out,
 * and the way back restores it. The openssl tool serves as an independent reference in both
 * directions, and further tests cover padding, refused input, Base64 by itself and a key of the
 * wrong length. Tests that build a Crypto without a key use the data fixture, which loads the
 * product configuration that key() reads.
 */
#include "kavo/data/Crypto.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "DataFixture.h"

using KavoUtils::Data::IO::Common::Crypto;
using namespace kavotest;

namespace {

class CryptoTest : public DataTest {};

TEST_F(CryptoTest, AgreesWithTheOpensslToolBothWays) {
    const Crypto crypto;
    const std::string json = R"({"BACKGROUND_VOLUME":"0.126","NAME":"ș ț ă î â"})";

    // Ours -> the tool.
    EXPECT_EQ(opensslDes(key(), crypto.Encrypt(json), true), json);
    // The tool -> ours (its Base64 may end in a line break, which a reader skips).
    EXPECT_EQ(crypto.Decrypt(opensslDes(key(), json, false)), json);
    // Same cipher text both ways: key and IV are the same 8 bytes.
    std::string tool = opensslDes(key(), json, false);
    while (!tool.empty() && (tool.back() == '\n' || tool.back() == '\r')) tool.pop_back();
    // The IV is fixed, so equal text gives equal cipher text and the two results can be compared
    // directly.
    EXPECT_EQ(crypto.Encrypt(json), tool);
}

TEST_F(CryptoTest, PaddingFillsAWholeBlockAtBlockBoundaries) {
    const Crypto crypto;
    // PKCS#7: 7 bytes -> one block, 8 bytes -> two blocks (a block of padding).
    EXPECT_EQ(Crypto::fromBase64(crypto.Encrypt("1234567")).size(), 8u);
    EXPECT_EQ(Crypto::fromBase64(crypto.Encrypt("12345678")).size(), 16u);
    // The extra block of padding must be gone again after decryption.
    EXPECT_EQ(crypto.Decrypt(crypto.Encrypt("12345678")), "12345678");
}

// An empty text is a caller's mistake and raises invalid_argument, unlike damaged input, which
// raises runtime_error.
TEST_F(CryptoTest, EmptyTextsRaiseTheArgumentErrors) {
    const Crypto crypto;
    try {
        crypto.Encrypt("");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The string which needs to be encrypted can not be null.");
    }
    try {
        crypto.Decrypt("");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The string which needs to be decrypted can not be null.");
    }
}

TEST_F(CryptoTest, BadInputRaisesRuntimeErrors) {
    const Crypto crypto;
    const std::string good = crypto.Encrypt("{}");
    // The line break in the second case is skipped, leaving 6 characters. "abc" is valid Base64 of
    // 3 bytes, which is no multiple of 8. The truncated text drops from 12 characters to 8, which
    // hold 6 bytes.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not Base64", "!!!!"},
        {"length not a multiple of 4", "QUJD\nRA"},
        {"padding inside", "QQ==QUJD"},
        {"not a whole block", Crypto::toBase64("abc")},
        {"wrong key", Crypto("ABCDEFGH").Encrypt("{}")},
        {"truncated", good.substr(0, good.size() - 4)},
    };
    for (const auto& c : cases) EXPECT_THROW(crypto.Decrypt(c.text), std::runtime_error) << c.name;
}

TEST(Base64, RoundTripsEveryLengthAndMatchesKnownTexts) {
    EXPECT_EQ(Crypto::toBase64("f"), "Zg==");
    EXPECT_EQ(Crypto::toBase64("fo"), "Zm8=");
    EXPECT_EQ(Crypto::toBase64("foo"), "Zm9v");
    EXPECT_EQ(Crypto::fromBase64("Zm9v\r\nYmFy"), "foobar");
    std::string bytes;
    // The text grows by one byte per pass, so lengths 0 to 39 cover the three possible endings: no
    // padding, "=" and "==".
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Crypto::fromBase64(Crypto::toBase64(bytes)), bytes) << i;
        bytes += static_cast<char>(i * 37);
    }
}

TEST(CryptoKey, AKeyThatIsNotEightCharactersIsRefusedLoudly) {
    // The capture has to exist before the Crypto, whose constructor logs the error. Construction
    // itself succeeds; the exception comes with the first use.
    kavotest::ConsoleCapture console;
    const Crypto crypto("short");
    EXPECT_EQ(console.count(engine::LogType::Error, "must be 8 characters"), 1);
    EXPECT_THROW(crypto.Encrypt("{}"), std::runtime_error);
}

}  // namespace
