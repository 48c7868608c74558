#include "kavo/logging/StackTrace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#if __has_include(<execinfo.h>)
#include <cxxabi.h>
#include <execinfo.h>
#define KAVO_HAS_BACKTRACE 1
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif
#if __has_include(<link.h>) && __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define KAVO_HAS_ELF_SYMBOLS 1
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
// The stack walkers' own frames, which show where a sanitizer intercepts them.
constexpr std::string_view kAccessorFrames[] = {"at backtrace+", "at unw_backtrace+"};
constexpr int kMaxFrames = 64;

bool IsDropped(std::string_view line) {
    if (line.starts_with(kLoggingFrames)) return true;
    for (std::string_view accessor : kAccessorFrames)
        if (line.starts_with(accessor)) return true;
    return false;
}

#if KAVO_HAS_BACKTRACE

using BacktraceFunction = int (*)(void**, int);

// libunwind walks the stack with a cache per code address, about twenty times faster than the
// unwinder behind backtrace(3), which matters because every log line carries its call stack.
// It is loaded locally, so its symbols never take over the unwinding of exceptions; without it
// backtrace(3) does the same job.
BacktraceFunction Backtrace() {
    static const BacktraceFunction function = []() -> BacktraceFunction {
#if defined(__linux__) && __has_include(<dlfcn.h>) && !defined(__SANITIZE_THREAD__)
        // (Not under the thread sanitizer, whose thread teardown runs before libunwind's.)
        if (void* library = dlopen("libunwind.so.8", RTLD_LAZY | RTLD_LOCAL))
            if (void* symbol = dlsym(library, "unw_backtrace"))
                return reinterpret_cast<BacktraceFunction>(symbol);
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

#ifdef KAVO_HAS_ELF_SYMBOLS
// The executable's own symbol table, for the functions the dynamic symbol table that
// backtrace_symbols reads does not hold: file-local functions, lambdas and coroutine bodies.
// Read once, kept mapped for the rest of the run; empty for a stripped executable.
class ExecutableSymbols {
public:
    static const ExecutableSymbols& Get() {
        static const ExecutableSymbols* symbols = new ExecutableSymbols();  // never destroyed
        return *symbols;
    }
    /// The function holding this code address of the executable and the address's offset in it.
    bool Find(std::uintptr_t address, std::string& name, std::uintptr_t& offset) const {
        if (!Contains(address)) return false;
        // A return address may lie just past the end of a call at the end of its function.
        const std::uintptr_t target = address - 1 - bias_;
        auto it = std::upper_bound(symbols_.begin(), symbols_.end(), target,
                                   [](std::uintptr_t a, const Symbol& s) { return a < s.start; });
        if (it == symbols_.begin()) return false;
        --it;
        if (target >= it->start + std::max<std::uintptr_t>(it->size, 1)) return false;
        name = it->name;
        offset = address - bias_ - it->start;
        return true;
    }

private:
    struct Symbol {
        std::uintptr_t start;
        std::uintptr_t size;
        const char* name;
    };
    struct Segment {
        std::uintptr_t begin, end;
    };

    ExecutableSymbols() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto* self = static_cast<ExecutableSymbols*>(data);
                self->bias_ = info->dlpi_addr;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const auto& ph = info->dlpi_phdr[i];
                    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
                        self->segments_.push_back(
                            {info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz});
                }
                return 1;  // the first entry is the executable
            },
            this);
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(sizeof(ElfW(Ehdr)))) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) Load(static_cast<const char*>(map), static_cast<std::size_t>(st.st_size));
        }
        ::close(fd);
    }

    void Load(const char* file, std::size_t size) {
        const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(file);
        if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_shentsize != sizeof(ElfW(Shdr)) ||
            header->e_shoff + std::size_t(header->e_shnum) * sizeof(ElfW(Shdr)) > size)
            return;
        const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(file + header->e_shoff);
        for (int i = 0; i < header->e_shnum; ++i) {
            const ElfW(Shdr)& table = sections[i];
            if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
            const ElfW(Shdr)& strings = sections[table.sh_link];
            if (table.sh_offset + table.sh_size > size || strings.sh_offset + strings.sh_size > size)
                continue;
            const auto* entries = reinterpret_cast<const ElfW(Sym)*>(file + table.sh_offset);
            const std::size_t count = table.sh_size / sizeof(ElfW(Sym));
            const char* names = file + strings.sh_offset;
            // A string table ends with a terminator, so every name in it is terminated.
            if (strings.sh_size == 0 || names[strings.sh_size - 1] != '\0') continue;
            for (std::size_t j = 0; j < count; ++j) {
                const ElfW(Sym)& sym = entries[j];
                if (ELF64_ST_TYPE(sym.st_info) /* the same in both classes */ != STT_FUNC ||
                    sym.st_value == 0 || sym.st_name >= strings.sh_size)
                    continue;
                symbols_.push_back({sym.st_value, sym.st_size, names + sym.st_name});
            }
        }
        std::sort(symbols_.begin(), symbols_.end(),
                  [](const Symbol& a, const Symbol& b) { return a.start < b.start; });
    }

    bool Contains(std::uintptr_t address) const {
        for (const Segment& s : segments_)
            if (address >= s.begin && address < s.end) return true;
        return false;
    }

    std::uintptr_t bias_ = 0;
    std::vector<Segment> segments_;
    std::vector<Symbol> symbols_;
};
#endif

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
#ifdef KAVO_HAS_ELF_SYMBOLS
        std::string local;
        std::uintptr_t localOffset = 0;
        if (ExecutableSymbols::Get().Find(reinterpret_cast<std::uintptr_t>(address), local, localOffset)) {
            char hex[24];
            std::snprintf(hex, sizeof hex, "+0x%zx", static_cast<std::size_t>(localOffset));
            line += Demangle(local);
            line += hex;
            line += " (";
            line += module;
            line += ')';
            return line;
        }
#endif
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
        // Symbol lookup takes the dynamic loader's lock, so it runs with the cache unlocked.
        std::vector<std::pair<int, Frame>> rendered;
        for (int i = 0; i < count; ++i) {
            if (frames[i]) continue;
            Frame frame;
            frame.line = RenderFrame(addresses[i]);
            frame.filtered = StackTrace::Filter(frame.line);
            frame.kept = !IsDropped(frame.line);
            rendered.emplace_back(i, std::move(frame));
        }
        std::unique_lock write(cache.lock);
        for (auto& [i, frame] : rendered)
            frames[i] = &cache.frames.try_emplace(addresses[i], std::move(frame)).first->second;
    }
    // Entries are never erased and unordered_map nodes do not move, so the pointers stay valid.
    return count;
}

#else
int StackTrace::CaptureFrames(void**, const Frame**) {
    return 0;
}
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
        if (!IsDropped(line)) {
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
