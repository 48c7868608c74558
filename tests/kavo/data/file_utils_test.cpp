/*
 * Tests the file helpers for temporary files, free space, packed files and small stored keys, in a
 * fresh data folder. The temporary files share one naming scheme: GetTempFile picks a free name,
 * writing and extracting put their output under such names, and CleanTempFiles later finds the
 * files by the same pattern. Packed files are read from a contents folder that the fixture creates
 * and points the paths at. Extraction runs as a task, so the runtime has to be stepped until it is
 * done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/platform/Paths.h"
#include "kavo/common/ArgumentError.h"
#include "kavo/data/FileUtils.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Data::IO::AndroidSecondaryStorage;
using KavoUtils::Data::IO::IOException;
using KavoUtils::Data::IO::IOUtility;
namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FileUtilsTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        data = Paths::persistentDataPath();
        // The contents path is a global setting, so the old value is kept here and put back in
        // TearDown.
        savedContents = Paths::contentsPath();
        contents = dataRoot.path() / "contents";
        fs::create_directories(contents / "movies");
        Paths::setContentsPath(contents.string());
        runtime->step();
    }
    void TearDown() override {
        Paths::setContentsPath(savedContents);
        HeadlessTest::TearDown();
    }
    /// A temporary name that cannot be deleted: a folder with a file in it.
    void lock(const std::string& name) {
        fs::create_directories(data / name);
        std::ofstream(data / name / "inside") << "x";
    }
    /// Runs an extraction to its end.
    KavoUtils::Data::IO::StreamingAssetsLoadResult extract(const std::string& name) {
        auto task = IOUtility::GetRawFileFromStreamingAsset(name);
        // At most 600 frames, so a task that does not finish fails the next check instead of
        // hanging the test.
        for (int i = 0; i < 600 && !task->isDone(); ++i) runtime->step();
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(task->isDone());
        EXPECT_FALSE(task->error());
        runtime->stepFrames(3);
        return task->result();
    }
    fs::path data, contents;
    std::string savedContents;
};

TEST_F(FileUtilsTest, TemporaryNames) {
    EXPECT_EQ(IOUtility::GetTempFile(".mp4"), (data / "kavo_tmp.mp4").string());
    std::ofstream(data / "kavo_tmp.mp4") << "old";
    EXPECT_EQ(IOUtility::GetTempFile("mp4"), (data / "kavo_tmp.mp4").string()) << "an old file is replaced";
    // GetTempFile removes the old file and returns a name; it does not create a file there.
    EXPECT_FALSE(fs::exists(data / "kavo_tmp.mp4"));
    lock("kavo_tmp.mp4");
    // Leading dots are dropped from the extension. The plain name is locked, so the numbered names
    // follow, from 0 upwards.
    EXPECT_EQ(IOUtility::GetTempFile("..mp4"), (data / "kavo_tmp0+.mp4").string());
    EXPECT_EQ(console.count(LogType::Error, "Could not delete old temp...."), 1);
    lock("kavo_tmp0+.mp4");
    EXPECT_EQ(IOUtility::GetTempFile("mp4"), (data / "kavo_tmp1+.mp4").string());
    // Locks numbers 1 to 48. With the plain name and number 0, locked above, that makes 50 names,
    // and the search gives up with no result.
    for (int i = 1; i < 49; ++i) lock("kavo_tmp" + std::to_string(i) + "+.mp4");
    EXPECT_EQ(IOUtility::GetTempFile("mp4"), std::nullopt) << "50 tries in all";
}

TEST_F(FileUtilsTest, ExtensionsAreLettersAndDigits) {
    // Path separators, inner spaces, a line break and an extension that is empty, with or without
    // its dot, are all refused, with one error per call.
    for (const char* bad : {"../../x", "mp4/../../y", "m p4", "", ".", "mp4\n"}) {
        SCOPED_TRACE(bad);
        console.clear();
        EXPECT_EQ(IOUtility::GetTempFile(bad), std::nullopt);
        EXPECT_EQ(console.count(LogType::Error, "is not letters and digits"), 1);
    }
    // An iterator that equals the end iterator from the start means that the folder is empty.
    EXPECT_EQ(fs::directory_iterator(data) == fs::directory_iterator(), true) << "nothing was written";
}

TEST_F(FileUtilsTest, WritesBuffersAndStreams) {
    const std::string path = IOUtility::WriteToTempFile(std::vector<std::uint8_t>{'a', 'b', 'c'}, "bin");
    EXPECT_EQ(path, (data / "kavo_tmp.bin").string());
    EXPECT_EQ(read(path), "abc");
    // Three full blocks and 17 bytes make the copy end with a partial block. The Z at the start of
    // the second block would expose a block that is repeated or misplaced.
    std::string big(3 * IOUtility::BlockSize + 17, 'q');
    big[IOUtility::BlockSize] = 'Z';
    std::istringstream stream(big);
    stream.seekg(5);
    // The stream stands at 5, yet the whole text is expected. The size of 0 does not limit what is
    // copied.
    const std::string second = IOUtility::WriteToTempFile(&stream, 0, "dat");
    EXPECT_EQ(read(second), big) << "a seekable stream is written from its start";
    std::istringstream tooBig("tiny");
    try {
        // The space check goes by the size passed in, not by the 4 bytes in the stream.
        IOUtility::WriteToTempFile(&tooBig, std::numeric_limits<std::int64_t>::max() / 2, "dat");
        ADD_FAILURE();
    } catch (const IOException& e) {
        EXPECT_STREQ(e.what(), "Not enough space on device!");
    }
    try {
        IOUtility::WriteToTempFile(nullptr, 4, "dat");
        ADD_FAILURE();
    } catch (const KavoUtils::Common::ArgumentError& e) {
        EXPECT_EQ(e.paramName(), "source");
    }
    // -1 stands for the plain name, so this locks it and numbers 0 to 48, the 50 names that are
    // tried. Writing then raises an exception, where GetTempFile returns no name.
    for (int i = -1; i < 49; ++i) lock(i < 0 ? "kavo_tmp.x" : "kavo_tmp" + std::to_string(i) + "+.x");
    EXPECT_THROW(IOUtility::WriteToTempFile(std::vector<std::uint8_t>{1}, "x"), IOException);
}

TEST_F(FileUtilsTest, FreeSpaceIn64Bits) {
    const std::int64_t free = IOUtility::GetAvailableSpace();
    EXPECT_GT(free, 0);
    EXPECT_LT(free, std::numeric_limits<std::int64_t>::max());
    // A folder that does not exist cannot be measured, so the largest value is returned and one
    // error is logged.
    EXPECT_EQ(IOUtility::GetAvailableSpace((dataRoot.path() / "no" / "such").string()),
              std::numeric_limits<std::int64_t>::max())
        << "unknown lets every write proceed";
    EXPECT_EQ(console.count(LogType::Error, "StatFs failed: "), 1);
}

TEST_F(FileUtilsTest, CleaningDeletesOnlyTemporaryFiles) {
    std::ofstream(data / "kavo_tmp.mp4") << "1";
    std::ofstream(data / "kavo_tmp3+.mp4") << "2";
    std::ofstream(data / "settings.sav") << "keep";
    std::ofstream(data / "kavo_tmp") << "no dot, no match";
    fs::create_directories(data / "sub");
    std::ofstream(data / "sub" / "kavo_tmp.mp4") << "not in subfolders";
    // With false the call also returns true, but the file stays; the deletion needs true.
    EXPECT_TRUE(IOUtility::CleanTempFiles(false));
    EXPECT_TRUE(fs::exists(data / "kavo_tmp.mp4"));
    EXPECT_TRUE(IOUtility::CleanTempFiles(true));
    EXPECT_FALSE(fs::exists(data / "kavo_tmp.mp4"));
    EXPECT_FALSE(fs::exists(data / "kavo_tmp3+.mp4"));
    EXPECT_TRUE(fs::exists(data / "settings.sav"));
    EXPECT_TRUE(fs::exists(data / "kavo_tmp"));
    EXPECT_TRUE(fs::exists(data / "sub" / "kavo_tmp.mp4"));
}

TEST_F(FileUtilsTest, ExtractsAPackedFile) {
    // Two blocks and 99 bytes, again ending in a partial block. The pattern includes zero bytes
    // and line breaks, which a text-mode copy could damage.
    std::string movie(2 * IOUtility::BlockSize + 99, '\0');
    for (std::size_t i = 0; i < movie.size(); ++i) movie[i] = static_cast<char>(i * 31);
    std::ofstream(contents / "movies" / "logo.mp4", std::ios::binary) << movie;
    const auto result = extract("movies/logo.mp4");
    ASSERT_TRUE(result.Success);
    EXPECT_EQ(result.FileName, (data / "kavo_tmp.mp4").string());
    EXPECT_EQ(read(result.FileName), movie);
    EXPECT_EQ(console.count(LogType::Log, "Extracted movies/logo.mp4 to " + result.FileName), 1);
}

TEST_F(FileUtilsTest, AFailedExtractionDeletesOnlyItsOwnFile) {
    // Same base name as the extraction's own file but another extension, so a clean-up by pattern
    // would wrongly delete it.
    std::ofstream(data / "kavo_tmp.mkv") << "a movie that is playing";
    const auto result = extract("movies/missing.mp4");
    EXPECT_FALSE(result.Success);
    EXPECT_TRUE(result.FileName.empty());
    EXPECT_FALSE(fs::exists(data / "kavo_tmp.mp4"));
    EXPECT_TRUE(fs::exists(data / "kavo_tmp.mkv")) << "another temporary file is left alone";
    EXPECT_EQ(console.count(LogType::Error, "Could not extract movies/missing.mp4"), 1);
    // One name climbs out directly, one is absolute, and one climbs out after entering a valid
    // folder. Each is refused with its own error.
    for (const char* outside : {"../secret.mp4", "/etc/passwd", "movies/../../x.mp4"}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(extract(outside).Success);
    }
    EXPECT_EQ(console.count(LogType::Error, "refusing packed file name"), 3);
}

TEST_F(FileUtilsTest, SecondaryStorageKeys) {
    // The outer spaces are trimmed and the inner one becomes an underscore, so "my key" and
    // "my_key" name the same file.
    AndroidSecondaryStorage::SetKey(" my key ", "valoare ș");
    EXPECT_TRUE(fs::exists(data / "my_key"));
    // The value is stored as Base64 of its UTF-8 bytes: 10 bytes, as ș takes two, give 16
    // characters.
    EXPECT_EQ(read(data / "my_key"), "dmFsb2FyZSDImQ==");
    EXPECT_EQ(AndroidSecondaryStorage::GetKey("my key", "none"), "valoare ș");
    EXPECT_TRUE(AndroidSecondaryStorage::Exists("my_key"));
    EXPECT_EQ(AndroidSecondaryStorage::GetKey("other", "none"), "none");
    try {
        // A slash is refused rather than replaced, so a key cannot point into another folder.
        // Exists applies the same rule below.
        AndroidSecondaryStorage::SetKey("a/b", "x");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(
            e.what(),
            "The key name 'a/b' contains non-alphanumeric characters. It must only contain A-Z, a-z, 0-9.");
    }
    EXPECT_THROW(AndroidSecondaryStorage::Exists("../x"), std::invalid_argument);
    std::ofstream(data / "broken") << "not base64!";
    // Content that does not decode gives the caller's default, as a missing key does, but also
    // logs an error.
    EXPECT_EQ(AndroidSecondaryStorage::GetKey("broken", "fallback"), "fallback");
    EXPECT_EQ(console.count(LogType::Error, "Failed to decode Base64 content from"), 1);
}

}  // namespace
