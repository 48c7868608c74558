/*
 * Turns the server's JSON list into two parallel arrays of file names and sizes. The text is
 * checked for depth and parsed as a whole first; then the entries are taken in number order, and
 * each has to pass the size reader and the name check before it is stored. A bad text leaves both
 * arrays empty, while a bad entry costs only itself.
 */
#include "kavo/net/IDownloadList.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/JsonDepth.h"

namespace KavoUtils::Interface::Video {

bool IsSafeListedFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Two dots are refused anywhere in the name, not only as a path step, so "a..b.mp4" fails too.
    if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    // A drive letter ("C:x") would leave the folder on some platforms.
    if (name.size() >= 2 && name[1] == ':') return false;
    return true;
}

namespace {
// Accepts a JSON integer or a string that is a decimal number throughout: "1234" gives 1234, while
// "12 kB", "", "-5" and a number too large for 64 bits are refused.
bool readSize(const nlohmann::json& v, std::int64_t& out) {
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
        return out >= 0;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}
}  // namespace

void ParseDownloadList(const std::string& json, std::vector<std::string>& names,
                       std::vector<std::int64_t>& sizes) {
    names.clear();
    sizes.clear();
    if (!engine::jsonDepthWithin(json)) {
        engine::Console::error("Download list: the list nests deeper than " +
                               std::to_string(engine::MAX_JSON_DEPTH) + " levels");
        return;
    }
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Console::error("Download list: the list is not a JSON object");
        return;
    }
    for (std::size_t n = 0;; ++n) {
        // With file0, file1 and file3 present, the search for file2 ends the loop and file3 is not
        // read.
        const auto it = doc.find("file" + std::to_string(n));
        if (it == doc.end()) break;
        const nlohmann::json& entry = *it;
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        const auto size = entry.is_object() ? entry.find("size") : entry.end();
        std::int64_t bytes = 0;
        if (!entry.is_object() || name == entry.end() || !name->is_string() || size == entry.end() ||
            !readSize(*size, bytes)) {
            engine::Console::error("Download list: entry file" + std::to_string(n) +
                                   " is malformed and is skipped");
            continue;
        }
        const std::string fileName = name->get<std::string>();
        if (!IsSafeListedFileName(fileName)) {
            engine::Console::error("Download list: entry file" + std::to_string(n) +
                                   " names no plain file and is refused");
            continue;
        }
        // Both arrays grow together, so an index fits both; after a skipped entry it no longer
        // equals the entry's number.
        names.push_back(fileName);
        sizes.push_back(bytes);
    }
}

}  // namespace KavoUtils::Interface::Video
