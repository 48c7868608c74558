/*
 * Hands each message to the engine console at its own level, with WriteTag combining tags and
 * text. The overloads without a context pass a null one on, so the writing happens in the
 * overloads that take a context. Exceptions go to the console as objects rather than text, which
 * is why their tags travel through ExceptionInfo instead.
 */
#include "kavo/logging/DefaultLogger.h"

#include "engine/core/Console.h"
#include "kavo/logging/CaptureGuard.h"
#include "kavo/logging/ExceptionInfo.h"

namespace KavoUtils::Common::Logging {

// Every write is made with the thread's capture guard set, so the front end's console capture
// does not hand this logger's own output to the loggers a second time.

void DefaultLogger::LogError(const Tags& tags, std::string_view message) {
    LogError(tags, message, nullptr);
}

void DefaultLogger::LogError(const Tags& tags, std::string_view message, const engine::Object* context) {
    CaptureGuard::Scope guard;
    engine::Console::error(WriteTag(tags, message), context);
}

void DefaultLogger::LogException(const Tags& tags, std::exception_ptr exception) {
    LogException(tags, std::move(exception), nullptr);
}

void DefaultLogger::LogException(const Tags& tags, std::exception_ptr exception,
                                 const engine::Object* context) {
    if (!exception) return;
    // The console call takes no tags, so they are stored before it, and code that runs during the
    // call can already find them with GetTags. Empty tags leave an earlier entry for the same
    // exception as it was.
    if (!tags.empty()) ExceptionInfo::SetTags(exception, tags);
    CaptureGuard::Scope guard;
    engine::Console::exception(exception, context);
}

void DefaultLogger::LogWarning(const Tags& tags, std::string_view message) {
    LogWarning(tags, message, nullptr);
}

void DefaultLogger::LogWarning(const Tags& tags, std::string_view message, const engine::Object* context) {
    CaptureGuard::Scope guard;
    engine::Console::warning(WriteTag(tags, message), context);
}

void DefaultLogger::Log(const Tags& tags, std::string_view message) {
    Log(tags, message, nullptr);
}

void DefaultLogger::Log(const Tags& tags, std::string_view message, const engine::Object* context) {
    CaptureGuard::Scope guard;
    engine::Console::log(WriteTag(tags, message), context);
}

bool DefaultLogger::CanHandle(const Tags&, bool isCapture) {
    return !isCapture;
}

}  // namespace KavoUtils::Common::Logging
