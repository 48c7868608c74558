#pragma once
// String operations: word wrap, Base64, resolution text, accents, new lines, file names.

#include <string>
#include <vector>

#include "engine/platform/Screen.h"

namespace KavoUtils::Common {

struct StringUtils {
    /// Lines of at most `nrChar` characters where the words allow it; a word longer than that
    /// stands on a line of its own, and each `lineFeed` in the text ends a line.
    static std::vector<std::string> WordWrap(const std::string& input, int nrChar,
                                             const std::string& lineFeed);
    /// UTF-8 text to standard Base64 and back; Decode raises std::invalid_argument for bad Base64.
    static std::string Base64Encode(const std::string& plainText);
    static std::string Base64Decode(const std::string& base64EncodedData);
    /// "1024x768".
    static std::string resolutionToString(engine::Resolution resolution);
    /// Raises std::invalid_argument("Input string was in wrong format, accaptable format is for
    /// ex. 1024x768") unless the text is WIDTHxHEIGHT.
    static engine::Resolution stringToResolution(const std::string& text);
    /// A decimal digit.
    static bool isInt(char c);
    /// The text parses as a 32-bit signed integer (surrounding blanks and a sign allowed).
    static bool isInt(const std::string& text);
    /// Decomposes (NFD), drops the non-spacing marks, recomposes (NFC): "ăâîșț" -> "aaist".
    /// Text that is not valid UTF-8 comes back unchanged.
    static std::string RemoveAccents(const std::string& text);
    /// "\r\n", else "\n", else "\r" as the text contains them; else the platform's separator.
    static std::string DetectNewLine(const std::string& text);
    /// Trimmed; blanks, tabs, line breaks and parentheses to "_"; accents removed; "__" to "_".
    static std::string NormalizeFileName(const std::string& filename);
};

}  // namespace KavoUtils::Common
