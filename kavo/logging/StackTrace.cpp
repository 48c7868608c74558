#include "kavo/logging/StackTrace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#if __has_include(<execinfo.h>)
#include <cxxabi.h>
#include <execinfo.h>
#define KAVO_HAS_BACKTRACE 1
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif
#else
#define KAVO_HAS_BACKTRACE 0
#endif

namespace KavoUtils::Common::Logging {

struct StackTrace::Frame {
    std::string line;      // as Current() writes it, without the indent
    std::string filtered;  // the line as Filter() leaves it
    bool kept = true;      // false when Filter() drops it
};

namespace {

constexpr std::string_view kLoggingFrames = "at KavoUtils::Common::Logging";
constexpr std::string_view kAccessorFrame = "at KavoUtils::Common::Logging::StackTrace::Current";
constexpr int kMaxFrames = 64;

#if KAVO_HAS_BACKTRACE

using BacktraceFunction = int (*)(void**, int);

// libunwind walks the stack with a cache per code address, about twenty times faster than the
// unwinder behind backtrace(3), which matters because every log line carries its call stack.
// It is loaded locally, so its symbols never take over the unwinding of exceptions; without it
// backtrace(3) does the same job.
BacktraceFunction Backtrace() {
    static const BacktraceFunction function = []() -> BacktraceFunction {
#if defined(__linux__) && __has_include(<dlfcn.h>)
        if (void* library = dlopen("libunwind.so.8", RTLD_LAZY | RTLD_LOCAL))
            if (void* symbol = dlsym(library, "unw_backtrace")) return reinterpret_cast<BacktraceFunction>(symbol);
#endif
        return &backtrace;
    }();
    return function;
}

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
    std::unordered_map<void*, StackTrace::Frame> frames;
};

FrameCache& Cache() {
    static FrameCache* cache = new FrameCache();  // never destroyed: threads may log during exit
    return *cache;
}

#endif

}  // namespace

#if KAVO_HAS_BACKTRACE
/// The frames of the calling stack (from the caller of this function's caller outwards), each
/// looked up in the cache and rendered once.
int StackTrace::CaptureFrames(void** addresses, const Frame** frames) {
    const int count = std::max(Backtrace()(addresses, kMaxFrames), 0);
    FrameCache& cache = Cache();
    bool missing = false;
    {
        std::shared_lock read(cache.lock);
        for (int i = 0; i < count; ++i) {
            auto it = cache.frames.find(addresses[i]);
            frames[i] = it == cache.frames.end() ? nullptr : &it->second;
            missing |= frames[i] == nullptr;
        }
    }
    if (missing) {
        std::unique_lock write(cache.lock);
        for (int i = 0; i < count; ++i) {
            if (frames[i]) continue;
            auto [it, added] = cache.frames.try_emplace(addresses[i]);
            if (added) {
                it->second.line = RenderFrame(addresses[i]);
                it->second.filtered = StackTrace::Filter(it->second.line);
                it->second.kept = !it->second.line.starts_with(kLoggingFrames) &&
                                  !it->second.line.starts_with(kAccessorFrame);
            }
            frames[i] = &it->second;
        }
    }
    // Entries are never erased and unordered_map nodes do not move, so the pointers stay valid.
    return count;
}

#else
int StackTrace::CaptureFrames(void**, const Frame**) { return 0; }
#endif

std::string StackTrace::Current() {
#if KAVO_HAS_BACKTRACE
    void* addresses[kMaxFrames];
    const Frame* frames[kMaxFrames];
    const int count = CaptureFrames(addresses, frames);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 64);
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '\n';
        text += "   ";
        text += frames[i]->line;
    }
    return text;
#else
    return {};
#endif
}

std::string StackTrace::CurrentFiltered() {
#if KAVO_HAS_BACKTRACE
    void* addresses[kMaxFrames];
    const Frame* frames[kMaxFrames];
    const int count = CaptureFrames(addresses, frames);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 64);
    bool first = true;
    for (int i = 0; i < count; ++i) {
        if (!frames[i]->kept) continue;
        if (!first) text += '\n';
        text += frames[i]->filtered;
        first = false;
    }
    return text;
#else
    return Filter(Current());
#endif
}

std::string StackTrace::Filter(std::string_view stackTrace) {
    std::string result;
    result.reserve(stackTrace.size());
    bool first = true;
    std::size_t pos = 0;
    while (pos <= stackTrace.size()) {
        // A line ends at "\r\n", "\r" or "\n".
        std::size_t end = pos;
        while (end < stackTrace.size() && stackTrace[end] != '\n' && stackTrace[end] != '\r') ++end;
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
