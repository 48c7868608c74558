#pragma once
// Writes every message to the general log file and, by tag, to custom log files.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "kavo/logging/DefaultFileWriter.h"
#include "kavo/logging/LogFileWriter.h"
#include "kavo/logging/UnfilteredLogger.h"

namespace KavoUtils::Common::Logging::File {

class FileLogger : public UnfilteredLogger {
public:
    /// Creates the general writer, which opens the run's general log file.
    FileLogger();
    ~FileLogger() override;

    using AbstractLogger::Log;
    using AbstractLogger::LogError;
    using AbstractLogger::LogException;
    using AbstractLogger::LogWarning;

    /// Writes to the general writer and once to every custom writer registered under one of
    /// `tags`. The context is not written. Thread-safe.
    void Log(const Tags& tags, std::string_view message) override;
    void Log(const Tags& tags, std::string_view message, const engine::Object* context) override;
    /// As Log, with "WARNING" in front of the tags unless it is there already.
    void LogWarning(const Tags& tags, std::string_view message) override;
    void LogWarning(const Tags& tags, std::string_view message, const engine::Object* context) override;
    /// As Log, with "ERROR" in front of the tags unless it is there already.
    void LogError(const Tags& tags, std::string_view message) override;
    void LogError(const Tags& tags, std::string_view message, const engine::Object* context) override;
    /// Logs the exception's type and message (and nested exceptions) with "EXCEPTION" added; a null
    /// exception writes nothing.
    void LogException(const Tags& tags, std::exception_ptr exception) override;
    void LogException(const Tags& tags, std::exception_ptr exception, const engine::Object* context) override;

    /// Creates a W and registers it under each of its tags. Refused (false) for DefaultFileWriter
    /// (with an error), for a class already registered, and for a writer without tags (with a warning).
    template <class W>
    bool RegisterWriter();
    /// Registers the writer `constructor(param)` returns. A missing (null) `param` is refused at once.
    template <class P, class F>
    bool RegisterWriter(const P& param, F&& constructor);
    /// Unregisters the writers of class W (they stay open); false when none was registered.
    template <class W>
    bool RemoveWriter();

    /// Closes every custom writer and the general one.
    void Dispose() override;

    /// `existing` with `tag` in front, unless `tag` is blank or there already.
    static Tags AddTag(const Tags& existing, std::string_view tag);

    /// The general writer, created with the file logger.
    const std::shared_ptr<File::DefaultFileWriter> DefaultFileWriter;

private:
    bool VerifyWriterType(const std::type_info& type);
    bool ProcessNewWriter(std::shared_ptr<LogFileWriter> writer);
    bool RemoveWriter(const std::type_info& type);
    bool IsRegisteredLocked(const std::type_info& type) const;

    std::mutex _Lock;  // guards WritersByTags; never held while a writer writes or anything reports
    std::map<std::string, std::vector<std::shared_ptr<LogFileWriter>>> WritersByTags;
};

template <class W>
bool FileLogger::RegisterWriter() {
    static_assert(std::is_base_of_v<LogFileWriter, W>, "RegisterWriter<W>: W must derive from LogFileWriter");
    // The class is checked before a W exists: creating one opens its file.
    if (!VerifyWriterType(typeid(W))) return false;
    return ProcessNewWriter(std::make_shared<W>());
}

template <class P, class F>
bool FileLogger::RegisterWriter(const P& param, F&& constructor) {
    using Result = std::invoke_result_t<F&, const P&>;
    using W = typename Result::element_type;
    static_assert(std::is_base_of_v<LogFileWriter, W>,
                  "RegisterWriter: the constructor must return a LogFileWriter");
    if constexpr (std::is_constructible_v<bool, const P&>) {
        if (!static_cast<bool>(param)) return false;
    }
    if (!VerifyWriterType(typeid(W))) return false;
    std::shared_ptr<LogFileWriter> writer = constructor(param);
    if (!writer) return false;
    return ProcessNewWriter(std::move(writer));
}

template <class W>
bool FileLogger::RemoveWriter() {
    if constexpr (std::is_same_v<W, File::DefaultFileWriter>) {
        return false;
    } else {
        return RemoveWriter(typeid(W));
    }
}

}  // namespace KavoUtils::Common::Logging::File
