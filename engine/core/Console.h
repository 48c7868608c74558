#pragma once
// The engine's console: every diagnostic message passes through here, and a log event raised on
// the reporting thread lets the application's logging front end see all of them.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class Object;

enum class LogType { Error, Assert, Warning, Log, Exception };

/// Where the console prints: nothing, stderr for warnings and worse, or stdout for everything.
enum class ConsoleOutput { None, Stderr, Stdout };

struct Console {
    /// Reports at the given level. Thread-safe. `context` names the object that reported.
    static void log(std::string_view message, const Object* context = nullptr);
    static void warning(std::string_view message, const Object* context = nullptr);
    static void error(std::string_view message, const Object* context = nullptr);
    static void assertion(std::string_view message, const Object* context = nullptr);
    /// Reports an exception: the text is the exception's type and `what()`.
    static void exception(const std::exception& e, const Object* context = nullptr);
    static void exception(std::exception_ptr e, const Object* context = nullptr);

    /// Handler of the threaded log event: message, stack trace (may be empty), type. It runs on
    /// the thread that reported, while the console holds no lock, so it may report again.
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    static EventId addThreadedHandler(Handler handler);
    static void removeThreadedHandler(EventId id);

    static void setOutput(ConsoleOutput output);
    static ConsoleOutput output();
    /// The text printed for a message: "Warning: ...", "Error: ..." or the bare message.
    static std::string format(LogType type, std::string_view message);
};

}  // namespace engine
