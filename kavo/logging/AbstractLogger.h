#pragma once
// The base of every logger: four levels, each with and without the reporting object, and the
// filter that decides which messages a logger takes.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace KavoUtils::Common::Logging {

/// Short upper-case labels carried by a message, in order ("ERROR", "SAVE_FILE", ...).
using Tags = std::vector<std::string>;

class AbstractLogger {
public:
    AbstractLogger() = default;
    AbstractLogger(const AbstractLogger&) = delete;
    AbstractLogger& operator=(const AbstractLogger&) = delete;
    virtual ~AbstractLogger() = default;

    /// The log operations may be called from any thread; a logger guards its own state.
    /// `context` is the object that reported (may be null); it is never kept past the call.
    virtual void LogError(const Tags& tags, std::string_view message) = 0;
    virtual void LogError(const Tags& tags, std::string_view message, const engine::Object* context) = 0;
    /// A null `exception` is a missing exception; loggers write nothing for it.
    virtual void LogException(const Tags& tags, std::exception_ptr exception) = 0;
    virtual void LogException(const Tags& tags, std::exception_ptr exception,
                              const engine::Object* context) = 0;
    virtual void LogWarning(const Tags& tags, std::string_view message) = 0;
    virtual void LogWarning(const Tags& tags, std::string_view message, const engine::Object* context) = 0;
    virtual void Log(const Tags& tags, std::string_view message) = 0;
    virtual void Log(const Tags& tags, std::string_view message, const engine::Object* context) = 0;
    /// Whether this logger takes a message with these tags; `isCapture` is true for messages
    /// captured from the engine's console.
    virtual bool CanHandle(const Tags& tags, bool isCapture) = 0;
    /// Each tag in brackets without separators, one blank, then the message: "[ERROR][SAVE_FILE] x".
    /// With no tags, the bare message.
    virtual std::string WriteTag(const Tags& tags, std::string_view message);
    /// A null message is written as "null".
    std::string WriteTag(const Tags& tags, const char* message);
    /// Releases what the logger holds; nothing in the base.
    virtual void Dispose() {}

    // One-tag conveniences: each wraps `tag` into a one-element list.
    void LogError(std::string_view tag, std::string_view message);
    void LogError(std::string_view tag, std::string_view message, const engine::Object* context);
    void LogException(std::string_view tag, std::exception_ptr exception);
    void LogException(std::string_view tag, std::exception_ptr exception, const engine::Object* context);
    void LogWarning(std::string_view tag, std::string_view message);
    void LogWarning(std::string_view tag, std::string_view message, const engine::Object* context);
    void Log(std::string_view tag, std::string_view message);
    void Log(std::string_view tag, std::string_view message, const engine::Object* context);
};

}  // namespace KavoUtils::Common::Logging
