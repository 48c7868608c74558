/*
 * Sends each message to the custom writers registered under its tags and then to the general
 * writer. The warning, error and exception methods add their level as a tag and end in the same
 * Log, so a custom writer can subscribe to a level by handling that tag. WritersByTags maps a tag
 * to its writers and holds at most one writer of a class per tag. The lock covers just the map:
 * writers are copied out first and called after it is released.
 */
#include "kavo/logging/FileLogger.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "kavo/logging/ExceptionInfo.h"

namespace KavoUtils::Common::Logging::File {

FileLogger::FileLogger() : DefaultFileWriter(std::make_shared<File::DefaultFileWriter>()) {}

FileLogger::~FileLogger() = default;

// The comparison is case-sensitive and the new tag goes first: {"SAVE"} with "ERROR" gives
// {"ERROR", "SAVE"}, and adding "ERROR" again returns that list unchanged.
Tags FileLogger::AddTag(const Tags& existing, std::string_view tag) {
    if (existing.empty()) return Tags{std::string(tag)};
    if (tag.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) return existing;
    if (std::find(existing.begin(), existing.end(), tag) != existing.end()) return existing;
    Tags tags;
    tags.reserve(existing.size() + 1);
    tags.emplace_back(tag);
    tags.insert(tags.end(), existing.begin(), existing.end());
    return tags;
}

void FileLogger::Log(const Tags& tags, std::string_view message) {
    // These shared pointers keep a writer alive until its Write returns, even if another thread
    // removes it in the meantime.
    std::vector<std::shared_ptr<LogFileWriter>> writers;
    {
        std::lock_guard lock(_Lock);
        if (!WritersByTags.empty()) {
            for (const std::string& tag : tags) {
                auto it = WritersByTags.find(tag);
                if (it == WritersByTags.end()) continue;
                // A writer registered under both "A" and "B" is found twice for a message with
                // both tags; the search lets it in once, so the message is written once.
                for (const auto& writer : it->second)
                    if (std::find(writers.begin(), writers.end(), writer) == writers.end())
                        writers.push_back(writer);
            }
        }
    }
    // Outside the lock: a writer's failure report comes back here on this thread.
    for (const auto& writer : writers) writer->Write(tags, message);
    DefaultFileWriter->Write(tags, message);
}

void FileLogger::Log(const Tags& tags, std::string_view message, const engine::Object*) {
    Log(tags, message);
}

void FileLogger::LogWarning(const Tags& tags, std::string_view message) {
    Log(AddTag(tags, "WARNING"), message);
}

void FileLogger::LogWarning(const Tags& tags, std::string_view message, const engine::Object*) {
    LogWarning(tags, message);
}

void FileLogger::LogError(const Tags& tags, std::string_view message) {
    Log(AddTag(tags, "ERROR"), message);
}

void FileLogger::LogError(const Tags& tags, std::string_view message, const engine::Object*) {
    LogError(tags, message);
}

void FileLogger::LogException(const Tags& tags, std::exception_ptr exception) {
    if (!exception) return;
    Log(AddTag(tags, "EXCEPTION"), ExceptionInfo::Text(exception));
}

void FileLogger::LogException(const Tags& tags, std::exception_ptr exception, const engine::Object*) {
    LogException(tags, std::move(exception));
}

// The caller must hold _Lock, because this walks the map.
bool FileLogger::IsRegisteredLocked(const std::type_info& type) const {
    for (const auto& [tag, writers] : WritersByTags)
        for (const auto& writer : writers) {
            // typeid on a reference to a polymorphic object gives its dynamic type, so the
            // registered class is compared and not LogFileWriter.
            const LogFileWriter& w = *writer;
            if (typeid(w) == type) return true;
        }
    return false;
}

// Registration checks and reports run with the lock released: a report is captured and comes
// back to Log, which takes the lock.

bool FileLogger::VerifyWriterType(const std::type_info& type) {
    // This is decided before the lock is taken, since the error report may lead back to Log on
    // this thread and _Lock is not recursive.
    if (type == typeid(File::DefaultFileWriter)) {
        engine::Console::error("DefaultFileWriter cannot be registered");
        return false;
    }
    std::lock_guard lock(_Lock);
    return !IsRegisteredLocked(type);
}

bool FileLogger::ProcessNewWriter(std::shared_ptr<LogFileWriter> writer) {
    const auto tags = writer->HandledTags();
    if (!tags) {
        engine::Console::warning("Custom file writers must have non null HandledTags");
        return false;
    }
    const LogFileWriter& w = *writer;
    const std::type_info& type = typeid(w);
    std::lock_guard lock(_Lock);
    // Checked again: another thread may have registered the class since it was verified.
    if (type == typeid(File::DefaultFileWriter) || IsRegisteredLocked(type)) return false;
    for (const std::string& tag : *tags) WritersByTags[tag].push_back(writer);
    return true;
}

bool FileLogger::RemoveWriter(const std::type_info& type) {
    if (type == typeid(File::DefaultFileWriter)) return false;
    std::lock_guard lock(_Lock);
    // The loop below erases map entries as it goes, so it walks a copy of the tag names instead of
    // the map itself.
    std::vector<std::string> tags;
    for (const auto& [tag, writers] : WritersByTags) tags.push_back(tag);
    bool removed = false;
    for (const std::string& tag : tags) {
        auto& writers = WritersByTags[tag];
        auto it =
            std::find_if(writers.begin(), writers.end(), [&type](const std::shared_ptr<LogFileWriter>& w) {
                const LogFileWriter& ref = *w;
                return typeid(ref) == type;
            });
        if (it == writers.end()) continue;
        writers.erase(it);
        removed = true;
        // Dropping the emptied tag lets the map become empty again, which Log uses to skip the tag
        // search. `writers` refers into the erased entry and must not be used after this.
        if (writers.empty()) WritersByTags.erase(tag);
    }
    return removed;
}

// A writer listed under several tags is collected once and so disposed once. The map is emptied
// under the lock, but the writers are closed outside it, as closing may report and come back to
// Log.
void FileLogger::Dispose() {
    std::vector<std::shared_ptr<LogFileWriter>> writers;
    {
        std::lock_guard lock(_Lock);
        for (const auto& [tag, set] : WritersByTags)
            for (const auto& writer : set)
                if (std::find(writers.begin(), writers.end(), writer) == writers.end())
                    writers.push_back(writer);
        WritersByTags.clear();
    }
    for (const auto& writer : writers) writer->Dispose();
    DefaultFileWriter->Dispose();
}

}  // namespace KavoUtils::Common::Logging::File
