#pragma once
// The online logger: a filtered logger for the "SAVE_FILE" messages, which it hands to the
// online log sender (InternalOnlineLogger).
//
//   OnlineLogger::InitializeInternalLogger();
//   KAVOLogger::RegisterLogger(std::make_shared<OnlineLogger>());

#include <atomic>

#include "kavo/logging/FilteredLogger.h"

namespace KavoUtils::Common::Logging::Online {

class OnlineLogger : public FilteredLogger {
public:
    using AbstractLogger::Log;
    using AbstractLogger::LogError;
    using AbstractLogger::LogException;
    using AbstractLogger::LogWarning;

    /// Set by the first InitializeInternalLogger.
    static std::atomic<bool> InternalLoggerInitialized;

    /// The first call creates the sender (main thread); later calls only warn
    /// "Internal logger already initialized".
    static void InitializeInternalLogger();

    /// Handles "SAVE_FILE"; handles nothing (with an error) before InitializeInternalLogger.
    OnlineLogger();

    /// False (with the error unless `silent`) before InitializeInternalLogger; the logger then
    /// handles nothing.
    bool CheckinInit(bool silent);

    void LogError(const Tags& tags, std::string_view message) override;
    void LogError(const Tags& tags, std::string_view message, const engine::Object* context) override;
    void LogException(const Tags& tags, std::exception_ptr exception) override;
    void LogException(const Tags& tags, std::exception_ptr exception, const engine::Object* context) override;
    void LogWarning(const Tags& tags, std::string_view message) override;
    void LogWarning(const Tags& tags, std::string_view message, const engine::Object* context) override;
    void Log(const Tags& tags, std::string_view message) override;
    void Log(const Tags& tags, std::string_view message, const engine::Object* context) override;

    /// Tests only: as before the first InitializeInternalLogger.
    static void ResetForTesting() { InternalLoggerInitialized = false; }
};

}  // namespace KavoUtils::Common::Logging::Online
