#pragma once
// Standard Base64 text (RFC 4648 alphabet, with padding), used by the save files' cipher, the
// online log and the string helpers.

#include <string>

namespace KavoUtils::Common::Base64 {

/// Standard Base64 with padding and no line breaks.
std::string encode(const std::string& bytes);
/// Strict Base64: the standard alphabet, correct padding; blanks and line breaks are skipped.
/// Raises std::runtime_error for anything else.
std::string decode(const std::string& text);

}  // namespace KavoUtils::Common::Base64
