#pragma once
// File utilities around the persistent data folder: temporary files for the video player
// (written after a free-space check, or extracted from the package contents) and a small
// key-value store of one Base64 file per key.

#include <cstdint>
#include <exception>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavoUtils::Data::IO {

/// An input-output failure raised to the caller.
class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StreamingAssetsLoadResult {
    bool Success = false;
    /// The temporary file's full path on success, else empty.
    std::string FileName;
};

/// An extraction running on the main loop. Poll isDone() once a frame (or await it).
class StreamingAssetsLoadTask {
public:
    bool isDone() const { return done_; }
    /// The result once done.
    const StreamingAssetsLoadResult& result() const { return result_; }
    /// Set when the task faulted (an unexpected error); the result is then a failure.
    std::exception_ptr error() const { return error_; }

private:
    friend struct IOUtility;
    bool done_ = false;
    StreamingAssetsLoadResult result_;
    std::exception_ptr error_;
};

struct IOUtility {
    /// Bytes copied per block when writing a stream.
    static constexpr std::size_t BlockSize = 1048576;
    /// Seconds an extraction may take.
    static constexpr float ExtractionTimeout = 10.f;

    /// A new temporary file holding `data`. Raises IOException("Not enough space on device!")
    /// when the free space is known and too small, and IOException("Could not delete old temp
    /// file or use new one withing reason!") when no name is free.
    static std::string WriteToTempFile(const std::vector<std::uint8_t>& data, const std::string& extension);
    /// The same for a stream; `sourceLength` <= 0 measures a seekable stream. A null source
    /// raises ArgumentError naming "source".
    static std::string WriteToTempFile(std::istream* source, std::int64_t sourceLength,
                                       const std::string& extension);
    /// A free temporary path: "kavo_tmp.EXT", else "kavo_tmp0+.EXT", "kavo_tmp1+.EXT", ...;
    /// none after 50 tries, or for an extension that is not letters and digits (logged).
    static std::optional<std::string> GetTempFile(const std::string& extension);
    /// Copies the packed file `assetName` (a relative path in the package contents) to a new
    /// temporary file on the main loop. A failure deletes that temporary file only.
    static std::shared_ptr<StreamingAssetsLoadTask> GetRawFileFromStreamingAsset(
        const std::string& assetName);
    /// Deletes every "kavo_tmp*.*" file of the temporary folder; false when one could not be
    /// deleted. With `canClean` false, true at once.
    static bool CleanTempFiles(bool canClean);
    /// The persistent data folder with a trailing "/", created when missing.
    static std::string GetTempFolder();
    /// Free bytes on the volume of `path` (the persistent data folder when empty); INT64_MAX
    /// when unknown.
    static std::int64_t GetAvailableSpace(const std::string& path = "");
    /// The platform's file-system statistics for `path`; false ("StatFs failed: ..." reported)
    /// when they cannot be read.
    static bool TryGetSpaceAndroid(const std::string& path, std::int64_t& free);
};

/// A key-value store: each key is a file in the persistent data folder holding the value's
/// UTF-8 bytes as Base64. Key names are trimmed, blanks become "_", and then they must be
/// letters, digits, "_" or "-" (else std::invalid_argument).
struct AndroidSecondaryStorage {
    static std::string GetStoragePath();
    /// Write errors are reported to the console.
    static void SetKey(const std::string& name, const std::string& value);
    /// `defaultValue` for a missing key, a read error or bad Base64 (the last two reported).
    static std::string GetKey(const std::string& name, const std::string& defaultValue);
    static bool Exists(const std::string& name);
    static bool IsAlphanumeric(const std::string& input);
};

}  // namespace KavoUtils::Data::IO
