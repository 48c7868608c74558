/*
 * Sends every message through report, which writes one line to the chosen output and then passes
 * the text to the registered handlers, on the thread that reported it. Exceptions are first turned
 * into a type name and message. Output and handler list have separate locks, so messages can come
 * from several threads.
 */
#include "engine/core/Console.h"

#include <atomic>
#include <cstdio>
#include <cxxabi.h>
#include <mutex>
#include <shared_mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace {
struct ConsoleState {
    std::shared_mutex handlersLock;
    std::vector<std::pair<EventId, Console::Handler>> handlers;
    EventId lastId = 0;
    std::mutex outputLock;
    std::atomic<ConsoleOutput> output{ConsoleOutput::Stderr};
};
ConsoleState& state() {
    static ConsoleState s;
    return s;
}

// Turns a mangled name such as St13runtime_error into std::runtime_error, or returns it unchanged
// on failure. The demangler allocates its result with malloc, hence the free.
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : name;
    std::free(out);
    return result;
}

void report(LogType type, std::string_view message, const Object* context) {
    ConsoleState& s = state();
    std::string text(message);
    const ConsoleOutput out = s.output.load();
    const bool serious = type != LogType::Log;
    // In Stderr mode plain logs are not written, though handlers still receive them; Stdout mode
    // writes everything.
    if (out == ConsoleOutput::Stdout || (out == ConsoleOutput::Stderr && serious)) {
        std::string line = Console::format(type, text);
        if (context) line += " (" + context->name() + ")";
        // Held over text, newline and flush, so lines from different threads do not mix.
        std::lock_guard lock(s.outputLock);
        std::FILE* f = out == ConsoleOutput::Stdout ? stdout : stderr;
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fflush(f);
    }
    // Copy the handlers so one of them may report (or subscribe) without deadlocking.
    std::vector<Console::Handler> handlers;
    {
        std::shared_lock lock(s.handlersLock);
        handlers.reserve(s.handlers.size());
        for (auto& [id, h] : s.handlers) handlers.push_back(h);
    }
    // Runs on the copies with no lock held, so a handler removed meanwhile may still get this
    // message. Handlers receive the text without prefix or context name.
    for (auto& h : handlers) h(text, std::string(), type);
}
}  // namespace

void Console::log(std::string_view m, const Object* c) { report(LogType::Log, m, c); }
void Console::warning(std::string_view m, const Object* c) { report(LogType::Warning, m, c); }
void Console::error(std::string_view m, const Object* c) { report(LogType::Error, m, c); }
void Console::assertion(std::string_view m, const Object* c) { report(LogType::Assert, m, c); }

void Console::exception(const std::exception& e, const Object* c) {
    // typeid sees the dynamic type, so a std::out_of_range passed as std::exception is reported
    // under its own name.
    report(LogType::Exception, demangle(typeid(e).name()) + ": " + e.what(), c);
}

void Console::exception(std::exception_ptr e, const Object* c) {
    try {
        // Rethrowing is the way to look inside an exception_ptr; a null one reports nothing.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        exception(ex, c);
    } catch (...) {
        report(LogType::Exception, "unknown exception", c);
    }
}

EventId Console::addThreadedHandler(Handler handler) {
    ConsoleState& s = state();
    std::unique_lock lock(s.handlersLock);
    // Incremented under the lock, so ids are unique; the first is 1.
    const EventId id = ++s.lastId;
    s.handlers.emplace_back(id, std::move(handler));
    return id;
}

void Console::removeThreadedHandler(EventId id) {
    ConsoleState& s = state();
    std::unique_lock lock(s.handlersLock);
    std::erase_if(s.handlers, [id](const auto& p) { return p.first == id; });
}

void Console::setOutput(ConsoleOutput output) { state().output = output; }
ConsoleOutput Console::output() { return state().output; }

std::string Console::format(LogType type, std::string_view message) {
    switch (type) {
        case LogType::Warning: return "Warning: " + std::string(message);
        case LogType::Error: return "Error: " + std::string(message);
        case LogType::Assert: return "Assertion failed: " + std::string(message);
        case LogType::Exception: return "Exception: " + std::string(message);
        case LogType::Log: break;
    }
    return std::string(message);
}

}  // namespace engine
