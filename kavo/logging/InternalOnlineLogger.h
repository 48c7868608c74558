#pragma once
// The online log sender: a hidden persistent component that owns the queue of unsent records,
// asks the publisher's switch document whether sending is allowed and, when it is, sends the
// queue once a second as one encrypted and signed request.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging::Online {

class OnlineLoggerCrypto;

class InternalOnlineLogger : public engine::Component {
public:
    enum class LogLevel { EMERGENCY = 0, ALERT = 1, CRITICAL = 2, ERROR = 3, WARNING = 4, NOTICE = 5, INFO = 6, DEBUG = 7 };

    /// One record; the field names are the JSON keys, in this order.
    struct LogData {
        std::string uuid;
        std::string productID;
        std::string message;
        std::vector<std::string> tags;
        LogLevel level = LogLevel::INFO;
        std::string stackTrace;
        std::int32_t PID = 0;
        std::int32_t timestamp = 0;
        std::string NOnce;
        std::string Version = "1.0.0";
    };
    /// The unit that is sent: {"logs": [...]}.
    struct LogDataContainer {
        std::vector<LogData> logs;
    };

    /// Records kept while the switch has not answered yet; older ones are dropped beyond it.
    static constexpr std::size_t MAX_QUEUED = 1000;

    InternalOnlineLogger();
    InternalOnlineLogger(const InternalOnlineLogger&) = delete;
    ~InternalOnlineLogger() override;

    /// Creates the hidden persistent object "OnlineLogger" with the component, once.
    static void Init();
    /// The instance, or null with the console error "Call Init first!".
    static InternalOnlineLogger* Instance();
    /// The object that carries the instance, or null.
    static engine::Object* Host();

    /// Hands a record over from any thread; it is queued while sending is possible.
    static void Log(const std::string& message, const Tags& tags, LogLevel level, const std::string& stackTrace);
    /// The exception's message and the current stack (no tags when `tags` is null), then `Log`.
    static void LogException(const std::exception_ptr& ex, const Tags* tags, LogLevel level);

    /// Builds a record and appends it to the queue; any thread.
    void WriteLog(const std::string& message, const Tags& tags, LogLevel level, const std::string& stackTrace);
    /// The current call stack without its first `linesToIgnore` lines.
    static std::string GetFilteredStackTrace(int linesToIgnore);

    /// The JSON text of a batch, keys in record order.
    static std::string Serialize(const LogDataContainer& container);
    /// Where the opt-out marker "KAVO_DISABLE_LOGGING" is looked for: the user's application-data
    /// folder ($XDG_CONFIG_HOME, or "config" under the data root).
    static std::string OptOutMarkerPath();

    std::string UUID;
    std::string ProductID;
    bool IsQuitting = false;
    bool CanSend = false;

    /// Records waiting to be sent.
    std::size_t UnsentCount() const;

    struct Queue;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static void Append(Queue& queue, const std::string& message, const Tags& tags, LogLevel level,
                       const std::string& stackTrace);
    void MarkQuitting();
    engine::Routine SwitchCheckRoutine();
    engine::Routine SendLoop();
    engine::Routine SendRoutine();
    std::string BuildBody(const LogDataContainer& container) const;

    std::shared_ptr<Queue> Unsent;
    std::unique_ptr<OnlineLoggerCrypto> Crypto;
    std::string SIGNATURE_SECRET;
};

}  // namespace KavoUtils::Common::Logging::Online
