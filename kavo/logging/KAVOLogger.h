#pragma once
// The logging front end: an ordered list of loggers that every message passes through, whether
// it was reported here or to the engine's console (which is captured and fed into the same list).

#include <atomic>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kavo/logging/AbstractLogger.h"
#include "kavo/logging/DefaultLogger.h"
#include "kavo/logging/ExceptionInfo.h"
#include "kavo/logging/FileLogger.h"

namespace engine {
enum class LogType;
}

namespace KavoUtils::Common::Logging {

class KAVOLogger {
public:
    KAVOLogger(const KAVOLogger&) = delete;
    KAVOLogger& operator=(const KAVOLogger&) = delete;

    // Setup
    /// Creates the front end once: subscribes to the console's threaded log event, opens the
    /// general log file and registers the DefaultLogger and the FileLogger. Later calls do nothing.
    static void Init();
    /// Keeps every console message from now until `Init`, which writes them to the loggers that
    /// take captured messages (the log files) in the order they were reported. For the first
    /// lines of the program, before the log folder is known. Later calls, and calls after
    /// `Init`, do nothing.
    static void KeepEarlyMessages();
    /// `Init()`, then the instance. The instance lives for the whole process.
    static KAVOLogger& Instance();

    // Loggers
    /// Appends a logger; one already registered is reported ("Logger already registered") and kept once.
    /// A null logger is an argument error.
    static void RegisterLogger(std::shared_ptr<AbstractLogger> logger);
    /// Removes one logger ("Logger not registered" when it is not). A null logger is an argument error.
    static void RemoveLogger(const std::shared_ptr<AbstractLogger>& logger);
    /// Removes every registered logger that is a T.
    template <class T>
    static void RemoveLogger();
    /// The registered loggers in registration order, as of now.
    std::vector<std::shared_ptr<AbstractLogger>> Loggers() const;

    // File writers
    /// Registers a new W with the file logger; "File writer not registered" when it is refused.
    template <class W>
    static void RegisterFileWriter();
    /// Registers the writer `factoryMethod(param)` returns; "File writer not registered" when refused.
    template <class P, class F>
    static void RegisterFileWriter(const P& param, F&& factoryMethod);
    /// Unregisters the file logger's writers of class W; false (reported) when none was registered.
    template <class W>
    static bool RemoveFileWriter();

    // Reporting: the message with no tag, one tag or a list of tags, with or without the object
    // that reported. Each registered logger that can handle the tags gets it, in order.
    static void Log(std::string_view message);
    static void Log(std::string_view message, const engine::Object* context);
    static void Log(std::string_view message, std::string_view tag);
    static void Log(std::string_view message, const engine::Object* context, std::string_view tag);
    static void Log(std::string_view message, const Tags& tags);
    static void Log(std::string_view message, const engine::Object* context, const Tags& tags);
    static void Log(std::string_view message, std::initializer_list<std::string> tags);
    static void Log(std::string_view message, const engine::Object* context,
                    std::initializer_list<std::string> tags);

    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const engine::Object* context);
    static void LogWarning(std::string_view message, std::string_view tag);
    static void LogWarning(std::string_view message, const engine::Object* context, std::string_view tag);
    static void LogWarning(std::string_view message, const Tags& tags);
    static void LogWarning(std::string_view message, const engine::Object* context, const Tags& tags);
    static void LogWarning(std::string_view message, std::initializer_list<std::string> tags);
    static void LogWarning(std::string_view message, const engine::Object* context,
                           std::initializer_list<std::string> tags);

    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const engine::Object* context);
    static void LogError(std::string_view message, std::string_view tag);
    static void LogError(std::string_view message, const engine::Object* context, std::string_view tag);
    static void LogError(std::string_view message, const Tags& tags);
    static void LogError(std::string_view message, const engine::Object* context, const Tags& tags);
    static void LogError(std::string_view message, std::initializer_list<std::string> tags);
    static void LogError(std::string_view message, const engine::Object* context,
                         std::initializer_list<std::string> tags);

    /// A null exception is passed on as it is; loggers write nothing for it.
    static void LogException(std::exception_ptr exception);
    static void LogException(std::exception_ptr exception, const engine::Object* context);
    static void LogException(std::exception_ptr exception, std::string_view tag);
    static void LogException(std::exception_ptr exception, const engine::Object* context,
                             std::string_view tag);
    static void LogException(std::exception_ptr exception, const Tags& tags);
    static void LogException(std::exception_ptr exception, const engine::Object* context, const Tags& tags);
    static void LogException(std::exception_ptr exception, std::initializer_list<std::string> tags);
    static void LogException(std::exception_ptr exception, const engine::Object* context,
                             std::initializer_list<std::string> tags);
    /// An exception object: inside its catch handler the caught exception itself, else a copy as an E.
    template <class E, class... Rest>
    requires std::is_base_of_v<std::exception, E>
    static void LogException(const E& exception, Rest&&... rest) {
        LogException(ExceptionInfo::Capture(exception), std::forward<Rest>(rest)...);
    }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    static void LogException(const E& exception, std::initializer_list<std::string> tags) {
        LogException(ExceptionInfo::Capture(exception), tags);
    }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    static void LogException(const E& exception, const engine::Object* context,
                             std::initializer_list<std::string> tags) {
        LogException(ExceptionInfo::Capture(exception), context, tags);
    }

    /// The file logger created by Init; file writers are registered on it.
    std::shared_ptr<File::FileLogger> FileLogger;

private:
    using LoggerList = std::vector<std::shared_ptr<AbstractLogger>>;

    KAVOLogger();
    static void ReportRemovingDefaultLogger();
    static void ReportFileWriterNotRegistered();

    /// The console's threaded log event lands here, on the thread that reported.
    void Capture(const std::string& message, engine::LogType type);
    std::shared_ptr<const LoggerList> Snapshot() const;

    void LogInternal(std::string_view message, const Tags& tags, bool isCapture);
    void LogInternal(std::string_view message, const engine::Object* context, const Tags& tags,
                     bool isCapture);
    void LogWarningInternal(std::string_view message, const Tags& tags, bool isCapture);
    void LogWarningInternal(std::string_view message, const engine::Object* context, const Tags& tags,
                            bool isCapture);
    void LogErrorInternal(std::string_view message, const Tags& tags, bool isCapture);
    void LogErrorInternal(std::string_view message, const engine::Object* context, const Tags& tags,
                          bool isCapture);
    void LogExceptionInternal(const std::exception_ptr& exception, const Tags& tags, bool isCapture);
    void LogExceptionInternal(const std::exception_ptr& exception, const engine::Object* context,
                              const Tags& tags, bool isCapture);

    static std::atomic<KAVOLogger*> _Instance;

    // Loggers may be registered while other threads report: reporting walks a snapshot of the
    // list, and registration swaps in a new list, so the lock is held only for the swap.
    mutable std::mutex listLock_;
    std::shared_ptr<const LoggerList> loggers_;
};

template <class T>
void KAVOLogger::RemoveLogger() {
    static_assert(std::is_base_of_v<AbstractLogger, T>, "RemoveLogger<T>: T must derive from AbstractLogger");
    if constexpr (std::is_same_v<T, DefaultLogger>) ReportRemovingDefaultLogger();
    LoggerList matching;
    for (const auto& logger : Instance().Loggers())
        if (dynamic_cast<T*>(logger.get())) matching.push_back(logger);
    for (const auto& logger : matching) RemoveLogger(logger);
}

template <class W>
void KAVOLogger::RegisterFileWriter() {
    if (!Instance().FileLogger->template RegisterWriter<W>()) ReportFileWriterNotRegistered();
}

template <class P, class F>
void KAVOLogger::RegisterFileWriter(const P& param, F&& factoryMethod) {
    if (!Instance().FileLogger->RegisterWriter(param, std::forward<F>(factoryMethod)))
        ReportFileWriterNotRegistered();
}

template <class W>
bool KAVOLogger::RemoveFileWriter() {
    const bool removed = Instance().FileLogger->template RemoveWriter<W>();
    if (!removed) ReportFileWriterNotRegistered();
    return removed;
}

}  // namespace KavoUtils::Common::Logging
