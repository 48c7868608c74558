/*
 * Wraps, parses and cleans up text held as UTF-8 in std::string. The functions keep no state and
 * pass their results by value, while the helpers in the unnamed namespace do the shared trimming,
 * splitting and counting. Lengths for wrapping are counted in grapheme clusters rather than bytes,
 * and accent removal works on code points; both rely on utf8proc. File name clean-up builds on
 * trimming and accent removal.
 */
#include "kavo/common/StringUtils.h"

#include <utf8proc.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "kavo/common/Base64.h"

namespace KavoUtils::Common {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end for a
    // non-empty replacement.
    if (from.empty()) return;
    // The search resumes behind the inserted text. WordWrap's replacement contains the pattern
    // itself, which would otherwise be found again and again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Neighbouring spaces yield empty words, so "a  b" gives "a", "" and "b". The result has at least
// one element, even for empty text.
std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', start)) {
        words.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    words.push_back(text.substr(start));
    return words;
}

// Letters as a reader counts them: one per grapheme cluster, so "ă" counts once whether it is
// stored composed or as "a" and a combining breve. A byte that is not valid UTF-8 counts as one.
std::size_t letterCount(const std::string& text) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    std::size_t count = 0;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    for (utf8proc_ssize_t at = 0; at < size;) {
        utf8proc_int32_t cp = 0;
        const auto len = utf8proc_iterate(bytes + at, size - at, &cp);
        // An invalid byte advances the scan by one, which keeps the loop moving, and resets
        // previous so that the next character starts a new cluster.
        if (len <= 0) {
            ++count;
            previous = -1;
            ++at;
            continue;
        }
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) ++count;
        previous = cp;
        at += len;
    }
    return count;
}

}  // namespace

std::vector<std::string> StringUtils::WordWrap(const std::string& input, int nrChar,
                                               const std::string& lineFeed) {
    std::string text = input;
    // Surrounding each line feed with spaces makes it a word of its own after the split, even when
    // it touches its neighbours.
    replaceAll(text, lineFeed, " " + lineFeed + " ");
    const std::vector<std::string> words = splitAtSpaces(text);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The extra 1 stands for the joining space. With nrChar 5, "aa bb cc" fits "bb" (2 + 2 + 1
        // = 5) but not "cc" (5 + 2 + 1 = 8), giving "aa bb" and "cc".
        if (static_cast<long>(letterCount(line) + letterCount(w) + 1) <= nrChar && w != lineFeed) {
            if (i == 0)
                line = w;
            else
                line += (line.empty() ? "" : " ") + trim(w);
        } else {
            lines.push_back(line);
            // Trimming turns a line feed such as "\n" into an empty string, so the next line
            // starts empty and its first word gets no leading space.
            line = trim(w);
        }
    }
    lines.push_back(line);
    return lines;
}

std::string StringUtils::Base64Encode(const std::string& plainText) {
    return Base64::encode(plainText);
}

std::string StringUtils::Base64Decode(const std::string& base64EncodedData) {
    return Base64::decode(base64EncodedData);
}

std::string StringUtils::resolutionToString(engine::Resolution resolution) {
    return std::to_string(resolution.width) + "x" + std::to_string(resolution.height);
}

engine::Resolution StringUtils::stringToResolution(const std::string& text) {
    auto parseInt = [](const std::string& digits, int& out) {
        // from_chars stops quietly at the first character it cannot use, so comparing the end
        // rejects "768p"; ec reports overflow.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
    };
    // Exactly one 'x' is accepted: "1024x768" splits at index 4 into "1024" and "768", while
    // "1x2x3" is refused.
    const auto x = text.find('x');
    engine::Resolution r;
    if (x == std::string::npos || text.find('x', x + 1) != std::string::npos ||
        !parseInt(text.substr(0, x), r.width) || !parseInt(text.substr(x + 1), r.height) || r.width == -1 ||
        r.height == -1)
        throw std::invalid_argument(
            "Input string was in wrong format, accaptable format is for ex. 1024x768");
    return r;
}

bool StringUtils::isInt(char c) {
    return c >= '0' && c <= '9';
}

bool StringUtils::isInt(const std::string& text) {
    std::string t = trim(text);
    // from_chars takes a leading minus but no plus, so one plus is removed first; a lone "+" then
    // becomes empty and fails.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // A value beyond the int range, such as 2147483648, sets ec and counts as no integer.
    return ec == std::errc() && end == t.data() + t.size();
}

std::string StringUtils::RemoveAccents(const std::string& text) {
    utf8proc_uint8_t* decomposed = nullptr;
    const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()),
                                static_cast<utf8proc_ssize_t>(text.size()), &decomposed,
                                static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STABLE));
    if (n < 0) return text;
    // utf8proc allocates the buffer with malloc, so it must go back through free; the holder also
    // covers the early return in the loop.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> hold(decomposed, &std::free);
    // Keep every code point but the non-spacing marks (category Mn).
    std::string stripped;
    stripped.reserve(static_cast<std::size_t>(n));
    for (utf8proc_ssize_t at = 0; at < n;) {
        utf8proc_int32_t cp = 0;
        const auto len = utf8proc_iterate(decomposed + at, n - at, &cp);
        if (len <= 0) return text;
        // "ă" arrives here as "a" followed by a combining breve, and only the breve is dropped.
        if (utf8proc_category(cp) != UTF8PROC_CATEGORY_MN)
            stripped.append(reinterpret_cast<const char*>(decomposed + at), static_cast<std::size_t>(len));
        at += len;
    }
    // Decomposition also splits characters that lose no mark, such as Hangul syllables; composing
    // joins them again.
    utf8proc_uint8_t* composed = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(stripped.c_str()));
    if (!composed) return stripped;
    std::string out(reinterpret_cast<const char*>(composed));
    std::free(composed);
    return out;
}

std::string StringUtils::DetectNewLine(const std::string& text) {
    // The pair is tested first because text containing "\r\n" would also match the "\n" test. One
    // pair anywhere decides the result for mixed text.
    if (text.find("\r\n") != std::string::npos) return "\r\n";
    if (text.find('\n') != std::string::npos) return "\n";
    if (text.find('\r') != std::string::npos) return "\r";
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

std::string StringUtils::NormalizeFileName(const std::string& filename) {
    std::string name = trim(filename);
    for (char& c : name)
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '(' || c == ')') c = '_';
    name = RemoveAccents(name);
    // Searching from the start after each replacement shrinks runs of any length to one: "My  file
    // (1).txt" becomes "My__file__1_.txt", then "My_file_1_.txt".
    for (auto at = name.find("__"); at != std::string::npos; at = name.find("__")) name.replace(at, 2, "_");
    return name;
}

}  // namespace KavoUtils::Common
