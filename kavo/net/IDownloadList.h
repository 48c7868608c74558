#pragma once
// The readers of the download server's list file ("list.json"):
// {"file0": {"name": "a.mp4", "size": "1234"}, "file1": {...}, ...}, numbered from 0 without gaps.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace KavoUtils::Interface::Video {

class IDownloadList : public engine::Component {
public:
    virtual std::vector<std::string> getFileNames() = 0;
    virtual std::vector<std::int64_t> getFileSizez() = 0;
    /// Reads a list; a text that is not a JSON object gives an empty list (with an error).
    virtual void parse(const std::string& json) = 0;
};

/// True for a plain file name that stays inside the folder it is joined to: not empty, not
/// "." or "..", without "/", "\", ".." or NUL.
bool IsSafeListedFileName(const std::string& name);

/// Reads the list format into parallel arrays. Reading stops at the first missing number;
/// entries with an unsafe name or an unreadable size are refused with an error and skipped.
void ParseDownloadList(const std::string& json, std::vector<std::string>& names, std::vector<std::int64_t>& sizes);

class GenericDownloadList : public IDownloadList {
public:
    std::vector<std::string> fileNames;
    std::vector<std::int64_t> fileSizeInBytes;
    std::vector<std::string> getFileNames() override { return fileNames; }
    std::vector<std::int64_t> getFileSizez() override { return fileSizeInBytes; }
    void parse(const std::string& json) override { ParseDownloadList(json, fileNames, fileSizeInBytes); }
};

class Bopsik4VideoList : public IDownloadList {
public:
    std::vector<std::string> fileNames;
    std::vector<std::int64_t> fileSizeInBytes;
    std::vector<std::string> getFileNames() override { return fileNames; }
    std::vector<std::int64_t> getFileSizez() override { return fileSizeInBytes; }
    void parse(const std::string& json) override { ParseDownloadList(json, fileNames, fileSizeInBytes); }
};

}  // namespace KavoUtils::Interface::Video
