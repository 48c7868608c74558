#pragma once
// The general log file: every message, in "GENERAL_<start time>.log", ten files kept.

#include "kavo/logging/LogFileWriter.h"

namespace KavoUtils::Common::Logging::File {

class DefaultFileWriter : public LogFileWriter {
public:
    /// Opens the run's general log file in the persistent data folder at once.
    DefaultFileWriter();

    std::optional<std::set<std::string>> HandledTags() const override { return std::nullopt; }
    bool GuardFileCount() const override { return true; }
    int MaxFileCount() const override { return 10; }
    std::string FolderPath() const override { return _FolderPath; }

private:
    std::string _FolderPath;
};

}  // namespace KavoUtils::Common::Logging::File
