/*
 * Converts bytes to Base64 text and back by regrouping 8-bit bytes and 6-bit digits. Both
 * directions share kAlphabet: encoding indexes it and decoding inverts it into a lookup table, so
 * the two stay in step. Decoding drops blanks first, then checks the length, and rejects a bad
 * character when it reaches it.
 */
#include "kavo/common/Base64.h"

#include <array>
#include <stdexcept>

namespace KavoUtils::Common::Base64 {

namespace {
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Plain char may be signed; without the cast, bytes from 0x80 up would sign-extend and spoil
    // the shifts.
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        // The missing bytes count as zero bits: "M" (77) gives indexes 19 and 16, then two pads,
        // so "TQ==".
        const unsigned v = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string decode(const std::string& text) {
    // Built on the first call. '=' keeps -1, so a pad anywhere but in the last two places is
    // rejected below.
    static const std::array<signed char, 256> values = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        return t;
    }();
    auto invalid = [] { return std::runtime_error("the text is not valid Base64"); };

    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits += c;
    if (digits.size() % 4 != 0) throw invalid();
    std::size_t padding = 0;
    while (padding < 2 && padding < digits.size() && digits[digits.size() - 1 - padding] == '=') ++padding;

    std::string out;
    out.reserve(digits.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < digits.size() - padding; ++i) {
        const signed char v = values[static_cast<unsigned char>(digits[i])];
        if (v < 0) throw invalid();
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // At most 6 bits stay pending: for "TQ==" acc is 1232 with 12 bits, 1232 >> 4 gives 77,
        // and the 4 left over are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace KavoUtils::Common::Base64
