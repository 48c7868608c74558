/*
 * Forwards tagged log calls to the shared online sender. InitializeInternalLogger() must run
 * before a logger is constructed, because the constructor checks the flag and gives up its tags
 * when it is unset. Each log method checks the flag again, silently, picks a level from the method
 * and the tags, and passes the message on with a filtered call stack; exceptions go over without
 * one. The overloads with a context object drop it and call the plain ones.
 */
#include "kavo/logging/OnlineLogger.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "kavo/logging/CommonTags.h"
#include "kavo/logging/InternalOnlineLogger.h"
#include "kavo/logging/StackTrace.h"

namespace KavoUtils::Common::Logging::Online {

std::atomic<bool> OnlineLogger::InternalLoggerInitialized{false};
static const engine::ProcessState::Registrar g_onlineLoggerReset{"OnlineLogger",
                                                                 &OnlineLogger::ResetForTesting};

namespace {
using Level = InternalOnlineLogger::LogLevel;

// Looks for an exact match among the tags. Only errors and exceptions consult it; a warning or
// info message keeps its level even when it carries this tag.
bool isCritical(const Tags& tags) {
    return std::find(tags.begin(), tags.end(), CommonTags::CRITICAL) != tags.end();
}

void handOver(const Tags& tags, std::string_view message, Level level) {
    InternalOnlineLogger::Log(std::string(message), tags, level, StackTrace::Filter(StackTrace::Current()));
}
}  // namespace

void OnlineLogger::InitializeInternalLogger() {
    // The exchange sets the flag and reads its old value in one step, so of several simultaneous
    // callers just one goes on to Init().
    if (InternalLoggerInitialized.exchange(true)) {
        engine::Console::warning("Internal logger already initialized");
        return;
    }
    InternalOnlineLogger::Init();
}

OnlineLogger::OnlineLogger() : FilteredLogger({CommonTags::FILE_TAG}) {
    CheckinInit(false);
}

bool OnlineLogger::CheckinInit(bool silent) {
    if (InternalLoggerInitialized) return true;
    if (!silent)
        engine::Console::error(
            "InternalLogger not initialized, call OnlineLogger.InitializeInternalLogger() first");
    // Clearing the tags is not undone here: initializing the sender later does not give them back
    // to this logger, so a new one has to be constructed.
    HandledTags(Tags{});
    return false;
}

void OnlineLogger::LogError(const Tags& tags, std::string_view message) {
    if (!CheckinInit(true)) return;
    handOver(tags, message, isCritical(tags) ? Level::CRITICAL : Level::ERROR);
}
void OnlineLogger::LogError(const Tags& tags, std::string_view message, const engine::Object*) {
    LogError(tags, message);
}

void OnlineLogger::LogException(const Tags& tags, std::exception_ptr exception) {
    // A null exception pointer is dropped silently, even when the sender is initialized.
    if (!CheckinInit(true) || !exception) return;
    InternalOnlineLogger::LogException(exception, &tags, isCritical(tags) ? Level::CRITICAL : Level::ERROR);
}
void OnlineLogger::LogException(const Tags& tags, std::exception_ptr exception, const engine::Object*) {
    LogException(tags, std::move(exception));
}

void OnlineLogger::LogWarning(const Tags& tags, std::string_view message) {
    if (!CheckinInit(true)) return;
    handOver(tags, message, Level::WARNING);
}
void OnlineLogger::LogWarning(const Tags& tags, std::string_view message, const engine::Object*) {
    LogWarning(tags, message);
}

void OnlineLogger::Log(const Tags& tags, std::string_view message) {
    if (!CheckinInit(true)) return;
    handOver(tags, message, Level::INFO);
}
void OnlineLogger::Log(const Tags& tags, std::string_view message, const engine::Object*) {
    Log(tags, message);
}

}  // namespace KavoUtils::Common::Logging::Online
