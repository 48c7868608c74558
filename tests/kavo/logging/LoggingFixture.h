#pragma once
// Shared by the logging tests: a logger that records what reaches it, and a fixture that gives
// the front end a fresh general log file in a fresh data root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/platform/Paths.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/logging/UnfilteredLogger.h"
#include "support/Headless.h"

namespace kavotest {

namespace Logging = KavoUtils::Common::Logging;

/// Takes every message, captured or not, and remembers it.
class RecordingLogger : public Logging::UnfilteredLogger {
public:
    struct Entry {
        std::string level;
        Logging::Tags tags;
        std::string message;
        bool withContext = false;
        std::exception_ptr exception;
    };

    void LogError(const Logging::Tags& t, std::string_view m) override {
        add({"error", t, std::string(m), false, nullptr});
    }
    void LogError(const Logging::Tags& t, std::string_view m, const engine::Object*) override {
        add({"error", t, std::string(m), true, nullptr});
    }
    void LogException(const Logging::Tags& t, std::exception_ptr e) override {
        add({"exception", t, "", false, e});
    }
    void LogException(const Logging::Tags& t, std::exception_ptr e, const engine::Object*) override {
        add({"exception", t, "", true, e});
    }
    void LogWarning(const Logging::Tags& t, std::string_view m) override {
        add({"warning", t, std::string(m), false, nullptr});
    }
    void LogWarning(const Logging::Tags& t, std::string_view m, const engine::Object*) override {
        add({"warning", t, std::string(m), true, nullptr});
    }
    void Log(const Logging::Tags& t, std::string_view m) override {
        add({"log", t, std::string(m), false, nullptr});
    }
    void Log(const Logging::Tags& t, std::string_view m, const engine::Object*) override {
        add({"log", t, std::string(m), true, nullptr});
    }

    std::vector<Entry> entries() const {
        std::lock_guard lock(lock_);
        return entries_;
    }
    /// Entries whose message is exactly `message`.
    std::vector<Entry> withMessage(const std::string& message) const {
        std::vector<Entry> out;
        for (const Entry& e : entries())
            if (e.message == message) out.push_back(e);
        return out;
    }

private:
    void add(Entry e) {
        std::lock_guard lock(lock_);
        entries_.push_back(std::move(e));
    }
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Occurrences of `needle` in `text`.
inline int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + needle.size()))
        ++n;
    return n;
}

/// A fresh data root, the front end initialised, and its file logger replaced by one whose
/// general log file lies in this test's data root (the front end itself lives for the process).
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Console::setOutput(engine::ConsoleOutput::None);
        engine::Paths::init("test", dataRoot.str());
        Logging::KAVOLogger::Init();
        auto& front = Logging::KAVOLogger::Instance();
        // Put a default logger back in front if an earlier test in this process removed it.
        bool hasDefault = false;
        for (const auto& l : front.Loggers())
            hasDefault |= dynamic_cast<Logging::DefaultLogger*>(l.get()) != nullptr;
        if (!hasDefault) Logging::KAVOLogger::RegisterLogger(std::make_shared<Logging::DefaultLogger>());
        Logging::KAVOLogger::RemoveLogger<Logging::File::FileLogger>();
        front.FileLogger = std::make_shared<Logging::File::FileLogger>();
        Logging::KAVOLogger::RegisterLogger(front.FileLogger);
        console.clear();
    }
    void TearDown() override {
        for (const auto& logger : extra) Logging::KAVOLogger::RemoveLogger(logger);
    }
    std::shared_ptr<RecordingLogger> addRecorder() {
        auto r = std::make_shared<RecordingLogger>();
        Logging::KAVOLogger::RegisterLogger(r);
        extra.push_back(r);
        return r;
    }
    std::string generalLog() const {
        return readFile(Logging::KAVOLogger::Instance().FileLogger->DefaultFileWriter->FullFilePath());
    }

    TempDir dataRoot;
    ConsoleCapture console;
    std::vector<std::shared_ptr<Logging::AbstractLogger>> extra;
};

}  // namespace kavotest
