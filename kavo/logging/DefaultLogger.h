#pragma once
// Writes the messages given to the front end to the engine's console, at the same level.

#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging {

class DefaultLogger : public AbstractLogger {
public:
    using AbstractLogger::Log;
    using AbstractLogger::LogError;
    using AbstractLogger::LogException;
    using AbstractLogger::LogWarning;

    void LogError(const Tags& tags, std::string_view message) override;
    void LogError(const Tags& tags, std::string_view message, const engine::Object* context) override;
    /// Keeps the tags beside the exception (ExceptionInfo::GetTags) and logs the exception itself.
    void LogException(const Tags& tags, std::exception_ptr exception) override;
    void LogException(const Tags& tags, std::exception_ptr exception, const engine::Object* context) override;
    void LogWarning(const Tags& tags, std::string_view message) override;
    void LogWarning(const Tags& tags, std::string_view message, const engine::Object* context) override;
    void Log(const Tags& tags, std::string_view message) override;
    void Log(const Tags& tags, std::string_view message, const engine::Object* context) override;
    /// Only messages not captured from the console: those are on the console already.
    bool CanHandle(const Tags& tags, bool isCapture) override;
};

}  // namespace KavoUtils::Common::Logging
