#include "kavo/logging/StackTrace.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#if __has_include(<execinfo.h>)
#include <cxxabi.h>
#include <execinfo.h>
#define KAVO_HAS_BACKTRACE 1
#else
#define KAVO_HAS_BACKTRACE 0
#endif

namespace KavoUtils::Common::Logging {

namespace {

constexpr std::string_view kLoggingFrames = "at KavoUtils::Common::Logging";
constexpr std::string_view kAccessorFrame = "at KavoUtils::Common::Logging::StackTrace::Current";

#if KAVO_HAS_BACKTRACE

std::string Demangle(const std::string& name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : name;
    std::free(out);
    return result;
}

std::string_view BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// backtrace_symbols gives "module(symbol+0xoffset) [0xaddress]", "module(+0xoffset) [...]" or
// "[0xaddress]"; this turns it into "at symbol+0xoffset (module)" with the symbol demangled.
std::string RenderFrame(void* address) {
    char** symbols = backtrace_symbols(&address, 1);
    std::string raw = symbols && symbols[0] ? symbols[0] : "";
    std::free(symbols);
    const auto open = raw.find('(');
    const auto close = raw.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return "at " + raw;
    const std::string_view module = BaseName(std::string_view(raw).substr(0, open));
    const std::string inner = raw.substr(open + 1, close - open - 1);
    const auto plus = inner.rfind('+');
    const std::string symbol = inner.substr(0, plus);
    const std::string offset = plus == std::string::npos ? "" : inner.substr(plus);
    std::string line = "at ";
    if (symbol.empty()) {
        line += module;
        line += offset;
    } else {
        line += Demangle(symbol);
        line += offset;
        line += " (";
        line += module;
        line += ')';
    }
    return line;
}

struct FrameCache {
    std::shared_mutex lock;
    std::unordered_map<void*, std::string> lines;
};

FrameCache& Cache() {
    static FrameCache* cache = new FrameCache();  // never destroyed: threads may log during exit
    return *cache;
}

#endif

}  // namespace

std::string StackTrace::Current() {
#if KAVO_HAS_BACKTRACE
    void* frames[64];
    const int count = backtrace(frames, 64);
    FrameCache& cache = Cache();
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 64);
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '\n';
        {
            std::shared_lock read(cache.lock);
            auto it = cache.lines.find(frames[i]);
            if (it != cache.lines.end()) {
                text += "   ";
                text += it->second;
                continue;
            }
        }
        std::string line = RenderFrame(frames[i]);
        text += "   ";
        text += line;
        std::unique_lock write(cache.lock);
        cache.lines.emplace(frames[i], std::move(line));
    }
    return text;
#else
    return {};
#endif
}

std::string StackTrace::Filter(std::string_view stackTrace) {
    std::string result;
    result.reserve(stackTrace.size());
    bool first = true;
    std::size_t pos = 0;
    while (pos <= stackTrace.size()) {
        // A line ends at "\r\n", "\r" or "\n".
        std::size_t end = stackTrace.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = stackTrace.size();
        std::string_view line = stackTrace.substr(pos, end - pos);
        std::size_t next = end + 1;
        if (end < stackTrace.size() && stackTrace[end] == '\r' && end + 1 < stackTrace.size() &&
            stackTrace[end + 1] == '\n')
            next = end + 2;
        const auto start = line.find_first_not_of(" \t\v\f");
        line = start == std::string_view::npos ? std::string_view() : line.substr(start);
        if (!line.starts_with(kLoggingFrames) && !line.starts_with(kAccessorFrame)) {
            if (!first) result += '\n';
            result += line;
            first = false;
        }
        if (end == stackTrace.size()) break;
        pos = next;
    }
    return result;
}

}  // namespace KavoUtils::Common::Logging
