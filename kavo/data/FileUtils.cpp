/*
 * Writes data to temporary files in the persistent data folder, extracts packed files there over
 * several frames, and keeps small values there as one file per key. Both temporary-file routes get
 * their path from GetTempFile, which clears or picks a name but creates nothing. writeStream then
 * copies in one blocking pass, while extract is a coroutine that reports through a task shared
 * with the caller. Extensions, packed names and keys are each checked before they become part of a
 * path. Temporary names must contain a dot and keys cannot, so CleanTempFiles passes over stored
 * keys.
 */
#include "kavo/data/FileUtils.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/FreeSpace.h"
#include "engine/platform/Paths.h"
#include "kavo/common/ArgumentError.h"
#include "kavo/common/StandaloneRoutineHost.h"
#include "kavo/data/Crypto.h"

namespace fs = std::filesystem;

namespace KavoUtils::Data::IO {

namespace {

// Accepts ASCII only: the range test turns down bytes that the current locale might count as
// letters. The unsigned char matters, because std::isalnum is undefined for negative values.
bool lettersAndDigits(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) || c > 0x7f) return false;
    return true;
}

// The dot is searched from index 8, the length of "kavo_tmp". So "kavo_tmp.mp4" and
// "kavo_tmp3+.mp4" match, while a plain "kavo_tmp" does not.
bool isTempFileName(const std::string& name) {
    // "kavo_tmp*.*"
    return name.rfind("kavo_tmp", 0) == 0 && name.find('.', 8) != std::string::npos;
}

/// A packed file's path below the package contents, or "" when the name could leave it.
std::string contentsFile(const std::string& assetName) {
    const fs::path rel(assetName);
    if (assetName.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return "";
    // A ".." in any position is refused, even where the path would stay inside, as in "a/../b".
    for (const auto& part : rel)
        if (part == "..") return "";
    return (fs::path(engine::Paths::contentsPath()) / rel).string();
}

// Copies the whole stream before returning and hands back the new file's path. The space check
// runs only when both the free space and a positive length are known; otherwise a full disk shows
// up as a write error.
std::string writeStream(std::istream& source, std::int64_t length, const std::string& extension) {
    const std::string folder = IOUtility::GetTempFolder();
    std::int64_t free = 0;
    const bool known = IOUtility::TryGetSpaceAndroid(folder, free);
    if (known && length > 0 && free < length) throw IOException("Not enough space on device!");
    const std::optional<std::string> path = IOUtility::GetTempFile(extension);
    if (!path) throw IOException("Could not delete old temp file or use new one withing reason!");
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (!out) throw IOException("Could not create " + *path);
    std::vector<char> block(IOUtility::BlockSize);
    while (source) {
        source.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read usually comes up short and sets the stream's fail state, yet gcount still
        // tells how many bytes arrived. They are written here before the loop condition ends the
        // copy.
        out.write(block.data(), source.gcount());
        if (!out) throw IOException("Could not write " + *path);
    }
    out.flush();
    out.close();
    // Buffered bytes may reach the disk only at the flush or close, so the stream is tested once
    // more before the path is returned.
    if (!out) throw IOException("Could not write " + *path);
    return *path;
}

// The error code overload keeps a failed delete from throwing, so it cannot hide the failure being
// handled.
void deleteQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The strings are taken by value because the coroutine outlives the call that starts it. The last
// three parameters refer to fields inside the task, and the shared pointer held in the coroutine's
// frame keeps them alive even if the caller drops its own copy.
engine::Routine extract(std::shared_ptr<StreamingAssetsLoadTask> task, std::string assetName,
                        std::string source, std::string target, StreamingAssetsLoadResult& result, bool& done,
                        std::exception_ptr& error) {
    // Shared ending for expected failures: the task finishes with an empty result and no
    // exception. Unexpected ones go to the catch block, which also sets the error.
    auto fail = [&](const std::string& why) {
        engine::Console::error("Could not extract " + assetName + ": " + why);
        // Only this extraction's file: another temporary file may be playing right now.
        deleteQuietly(target);
        result = {};
        done = true;
    };
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            fail("no such packed file " + source);
            co_return;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            fail("cannot write " + target);
            co_return;
        }
        const double start = engine::Time::unscaledTime();
        std::vector<char> block(IOUtility::BlockSize);
        for (;;) {
            // A few blocks a frame keep the loop responsive while a movie is copied.
            for (int i = 0; i < 8 && in; ++i) {
                in.read(block.data(), static_cast<std::streamsize>(block.size()));
                out.write(block.data(), in.gcount());
            }
            if (!out) {
                fail("cannot write " + target);
                co_return;
            }
            // The end of the input is tested before the timeout, so a copy that has just finished
            // is not failed for being late.
            if (!in) break;
            if (engine::Time::unscaledTime() - start > IOUtility::ExtractionTimeout) {
                fail("timed out");
                co_return;
            }
            co_await engine::nextFrame();
        }
        out.close();
        // Closing flushes the remaining bytes, so success is reported only after this test.
        if (!out) {
            fail("cannot write " + target);
            co_return;
        }
        engine::Console::log("Extracted " + assetName + " to " + target);
        result.Success = true;
        result.FileName = target;
        // Set after the result fields, since a poller reads the result as soon as the task is
        // done.
        done = true;
    } catch (...) {
        deleteQuietly(target);
        result = {};
        error = std::current_exception();
        done = true;
    }
    (void)task;
}

}  // namespace

std::string IOUtility::GetTempFolder() {
    std::string folder = engine::Paths::persistentDataPath();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // GetTempFile appends the file name directly to this text, so the separator has to be there.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Leading dots are dropped, so ".mp4" and "mp4" mean the same. The returned path is merely free at
// that moment; the caller creates the file.
std::optional<std::string> IOUtility::GetTempFile(const std::string& extension) {
    std::string ext = extension;
    while (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    if (!lettersAndDigits(ext)) {
        engine::Console::error("IOUtility: temporary file extension '" + extension +
                               "' is not letters and digits");
        return std::nullopt;
    }
    const std::string folder = GetTempFolder();
    std::string path = folder + "kavo_tmp." + ext;
    for (int counter = 0;; ++counter) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as an occupied name and
        // is removed rather than written through.
        if (!fs::exists(fs::symlink_status(path, ec))) return path;
        if (fs::remove(path, ec) && !ec) return path;
        engine::Console::error("Could not delete old temp....");
        // The plain name is tried at counter 0 and "kavo_tmp48+" at counter 49, which makes 50
        // names in all.
        if (counter >= 49) return std::nullopt;
        path = folder + "kavo_tmp" + std::to_string(counter) + "+." + ext;
    }
}

// Wraps the bytes in a stream and passes their exact size. Empty data gives length 0, which skips
// the space check and yields an empty file.
std::string IOUtility::WriteToTempFile(const std::vector<std::uint8_t>& data, const std::string& extension) {
    const std::string bytes(data.begin(), data.end());
    std::istringstream view(bytes);
    return WriteToTempFile(&view, static_cast<std::int64_t>(data.size()), extension);
}

std::string IOUtility::WriteToTempFile(std::istream* source, std::int64_t sourceLength,
                                       const std::string& extension) {
    if (!source) throw KavoUtils::Common::ArgumentError("Value cannot be null.", "source");
    std::int64_t length = sourceLength;
    const std::streampos here = source->tellg();
    // tellg returns -1 for a stream that cannot report a position. Such a stream is copied from
    // where it stands, with the length the caller gave.
    const bool seekable = here != std::streampos(-1);
    if (seekable) {
        if (length <= 0) {
            source->seekg(0, std::ios::end);
            const std::streampos end = source->tellg();
            length = std::max<std::int64_t>(0, static_cast<std::int64_t>(end - here));
        }
        source->clear();
        source->seekg(0, std::ios::beg);
    }
    return writeStream(*source, length, extension);
}

// Returns a task in every case. A refused name or a lack of a temporary path gives one that is
// already done, with Success false and no exception. A packed name without an extension ends this
// way too, because GetTempFile refuses an empty one.
std::shared_ptr<StreamingAssetsLoadTask> IOUtility::GetRawFileFromStreamingAsset(
    const std::string& assetName) {
    auto task = std::make_shared<StreamingAssetsLoadTask>();
    const std::string source = contentsFile(assetName);
    if (source.empty()) {
        engine::Console::error("IOUtility: refusing packed file name '" + assetName + "'");
        task->done_ = true;
        return task;
    }
    const std::optional<std::string> target = GetTempFile(fs::path(assetName).extension().string());
    if (!target) {
        task->done_ = true;
        return task;
    }
    using KavoUtils::Common::StandaloneRoutineHost;
    StandaloneRoutineHost::StartRoutine(
        extract(task, assetName, source, *target, task->result_, task->done_, task->error_),
        "STREAMING_ASSET_LOADER", StandaloneRoutineHost::DestroyMode::DELAYED, true);
    return task;
}

bool IOUtility::CleanTempFiles(bool canClean) {
    if (!canClean) return true;
    const std::string folder = engine::Paths::persistentDataPath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    bool all = true;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code fileEc;
        // is_regular_file follows links, so the second test is what lets dangling links through to
        // be deleted. Directories are left alone.
        if (!entry.is_regular_file(fileEc) && !entry.is_symlink(fileEc)) continue;
        if (!isTempFileName(entry.path().filename().string())) continue;
        // remove also returns false when the file has already vanished, and that counts as not
        // deleted. The loop goes on after a failure, so one stuck file does not keep the others.
        if (!fs::remove(entry.path(), fileEc) || fileEc) all = false;
    }
    return all;
}

bool IOUtility::TryGetSpaceAndroid(const std::string& path, std::int64_t& free) {
    free = 0;
    std::int64_t bytes = 0;
    if (!engine::FreeSpace::tryGet(path, bytes) || bytes < 0) {
        engine::Console::error("StatFs failed: cannot read the file system statistics of " + path);
        return false;
    }
    free = bytes;
    return true;
}

std::int64_t IOUtility::GetAvailableSpace(const std::string& path) {
    const std::string p = path.empty() ? engine::Paths::persistentDataPath() : path;
    std::int64_t free = 0;
    // With the largest value standing for "unknown", a caller's test of free against needed bytes
    // passes instead of blocking the write.
    return TryGetSpaceAndroid(p, free) ? free : std::numeric_limits<std::int64_t>::max();
}

// ---- AndroidSecondaryStorage

namespace {
// Trims all six blank characters at the ends but replaces only inner spaces: "  my key " becomes
// "my_key", whereas an inner tab stays and checkKey refuses it. "my key" and "my_key" therefore
// name the same file.
std::string normaliseKey(const std::string& name) {
    std::string key = name;
    const char* blanks = " \t\r\n\v\f";
    const auto first = key.find_first_not_of(blanks);
    key = first == std::string::npos ? "" : key.substr(first, key.find_last_not_of(blanks) - first + 1);
    for (char& c : key)
        if (c == ' ') c = '_';
    return key;
}

// Refusing dots and slashes keeps a key to a single file name inside the storage folder. A name
// made only of blanks is empty by now and is refused as well.
void checkKey(const std::string& key, const std::string& shown) {
    if (!AndroidSecondaryStorage::IsAlphanumeric(key))
        throw std::invalid_argument(
            "The key name '" + shown +
            "' contains non-alphanumeric characters. It must only contain A-Z, a-z, 0-9.");
}
}  // namespace

std::string AndroidSecondaryStorage::GetStoragePath() {
    return engine::Paths::persistentDataPath();
}

bool AndroidSecondaryStorage::IsAlphanumeric(const std::string& input) {
    if (input.empty()) return false;
    for (unsigned char c : input)
        if (!(std::isalnum(c) && c < 0x80) && c != '_' && c != '-') return false;
    return true;
}

void AndroidSecondaryStorage::SetKey(const std::string& name, const std::string& value) {
    const std::string key = normaliseKey(name);
    checkKey(key, key);
    const std::string path = (fs::path(GetStoragePath()) / key).string();
    std::error_code ec;
    fs::create_directories(GetStoragePath(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << KavoUtils::Data::IO::Common::Crypto::toBase64(value);
    out.close();
    // One test covers opening, writing and closing, because a stream that has failed stays failed
    // through the later steps.
    if (!out) engine::Console::error("Failed to write file " + path + ": " + std::strerror(errno));
}

std::string AndroidSecondaryStorage::GetKey(const std::string& name, const std::string& defaultValue) {
    const std::string key = normaliseKey(name);
    checkKey(key, key);
    const std::string path = (fs::path(GetStoragePath()) / key).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) return defaultValue;
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators do not touch the stream's own flags, so this catches a file that exists
    // but could not be opened.
    if (!in && !in.eof()) {
        engine::Console::error("Failed to read file " + path + ": " + std::strerror(errno));
        return defaultValue;
    }
    try {
        return KavoUtils::Data::IO::Common::Crypto::fromBase64(content);
    } catch (const std::exception& e) {
        engine::Console::error("Failed to decode Base64 content from " + path + ": " + e.what());
        return defaultValue;
    }
}

// A malformed name throws here too, rather than counting as absent; the message shows the name as
// the caller gave it.
bool AndroidSecondaryStorage::Exists(const std::string& name) {
    const std::string key = normaliseKey(name);
    checkKey(key, name);
    std::error_code ec;
    return fs::exists(fs::path(GetStoragePath()) / key, ec);
}

}  // namespace KavoUtils::Data::IO
