/*
 * Exercises the saved key-value store, and an atomic file writer, against real temporary folders.
 * The fixture points the data root at a fresh folder and makes the static store forget what it
 * holds. Tests then set values, save, and call reload to throw the memory copy away, so that later
 * reads must come from disk. Some of them damage the file or its folder directly and count the
 * warnings on the captured console. The last test works on the file functions alone, without the
 * fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "support/Headless.h"

using engine::LogType;
using engine::PreferenceStore;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Console::setOutput(engine::ConsoleOutput::None);
        // The path has to be set before the reload, so that the first access afterwards looks in
        // this test's folder.
        engine::Paths::init("test", root.str());
        PreferenceStore::reload();
    }
    // The store is static and outlives the fixture: without this, values a test left unsaved would
    // still be in memory for whatever runs next.
    void TearDown() override { PreferenceStore::reload(); }
    // Bypasses save to plant any bytes at all. The temporary stream closes at the end of the
    // statement, so the text is on disk when this returns. The config folder must exist already,
    // as an ofstream does not create it.
    void writeStoreFile(const std::string& text) { std::ofstream(PreferenceStore::filePath()) << text; }

    kavotest::TempDir root;
    kavotest::ConsoleCapture console;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndANewRead) {
    PreferenceStore::setString("name", "ș ț \"quoted\"");
    PreferenceStore::setInt("count", -7);
    // Compared exactly after the reload, so the saved text must carry enough digits to give back
    // the same float; 0.126 has no exact binary form.
    PreferenceStore::setFloat("volume", 0.126f);
    PreferenceStore::setString("gone", "x");
    PreferenceStore::deleteKey("gone");
    ASSERT_TRUE(PreferenceStore::save());

    PreferenceStore::reload();
    EXPECT_EQ(PreferenceStore::getString("name"), "ș ț \"quoted\"");
    EXPECT_EQ(PreferenceStore::getInt("count"), -7);
    EXPECT_EQ(PreferenceStore::getFloat("volume"), 0.126f);
    EXPECT_FALSE(PreferenceStore::hasKey("gone"));
    EXPECT_EQ(PreferenceStore::filePath(), engine::Paths::configPath() + "/preferences.json");
}

TEST_F(PreferenceStoreTest, AnotherTypeOrAMissingKeyGivesTheFallback) {
    PreferenceStore::setString("s", "5");
    PreferenceStore::setInt("i", 5);
    // A whole-number float beside an int of the same value: after the reload getFloat accepts "f"
    // but refuses "i", so the file has to keep the two types apart.
    PreferenceStore::setFloat("f", 5.f);
    ASSERT_TRUE(PreferenceStore::save());
    PreferenceStore::reload();
    EXPECT_EQ(PreferenceStore::getInt("s", -1), -1);
    EXPECT_EQ(PreferenceStore::getFloat("i", -1.f), -1.f);
    EXPECT_EQ(PreferenceStore::getString("f", "none"), "none");
    EXPECT_EQ(PreferenceStore::getInt("missing", 42), 42);
    EXPECT_EQ(PreferenceStore::getFloat("f"), 5.f);
}

TEST_F(PreferenceStoreTest, UnsavedValuesAreNotOnDisk) {
    PreferenceStore::setInt("a", 1);
    ASSERT_TRUE(PreferenceStore::save());
    PreferenceStore::setInt("b", 2);
    PreferenceStore::reload();
    EXPECT_TRUE(PreferenceStore::hasKey("a"));
    EXPECT_FALSE(PreferenceStore::hasKey("b"));
    PreferenceStore::deleteAll();
    ASSERT_TRUE(PreferenceStore::save());
    PreferenceStore::reload();
    EXPECT_FALSE(PreferenceStore::hasKey("a"));
}

TEST_F(PreferenceStoreTest, ACorruptStoreIsLoggedAndTreatedAsEmpty) {
    // Damage of different kinds, among them an object cut off before its closing brace, an array
    // where an object belongs, and bytes that cannot occur in UTF-8.
    for (const char* text : {"{\"a\": 1", "[1, 2]", "", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        writeStoreFile(text);
        PreferenceStore::reload();
        // Clearing after reload and before hasKey shows that the file is read on first access: the
        // one warning counted below comes from hasKey.
        console.clear();
        EXPECT_FALSE(PreferenceStore::hasKey("a"));
        EXPECT_EQ(console.count(LogType::Warning, "PreferenceStore: "), 1);
        // Text that does not parse may be replaced by a save, unlike the unreadable files further
        // down.
        PreferenceStore::setInt("a", 3);
        ASSERT_TRUE(PreferenceStore::save());
        PreferenceStore::reload();
        EXPECT_EQ(PreferenceStore::getInt("a"), 3);
    }
}

TEST_F(PreferenceStoreTest, FollowsTheConfigFolderWhenTheDataRootChanges) {
    PreferenceStore::setInt("here", 1);
    ASSERT_TRUE(PreferenceStore::save());
    kavotest::TempDir other;
    engine::Paths::init("test", other.str());
    // No reload here: the store itself has to notice that the config path changed, and find the
    // first folder's file again when the path returns.
    EXPECT_FALSE(PreferenceStore::hasKey("here"));
    engine::Paths::init("test", root.str());
    EXPECT_EQ(PreferenceStore::getInt("here"), 1);
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheValuesInMemoryForTheNextSave) {
    PreferenceStore::setInt("a", 1);
    ASSERT_TRUE(PreferenceStore::save());
    // A plain file where the folder should be: no write can succeed (also for root).
    const auto folder = std::filesystem::path(engine::Paths::configPath());
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    PreferenceStore::setInt("a", 2);
    EXPECT_FALSE(PreferenceStore::save());
    EXPECT_EQ(console.count(LogType::Warning, "PreferenceStore: cannot save"), 1);
    EXPECT_EQ(PreferenceStore::getInt("a"), 2);

    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    // Nothing is set again before this save, so the value from before the failure must still count
    // as unsaved.
    EXPECT_TRUE(PreferenceStore::save());
    PreferenceStore::reload();
    EXPECT_EQ(PreferenceStore::getInt("a"), 2);
}

TEST_F(PreferenceStoreTest, TemporaryFilesOfKilledSavesAreRemovedWhenTheStoreOpens) {
    const std::filesystem::path folder = engine::Paths::configPath();
    for (int i = 0; i < 124; ++i) {
        char suffix[8];
        // Gives k00000 to k00123: six characters after the last dot, and with the terminator seven
        // of the eight bytes.
        std::snprintf(suffix, sizeof suffix, "k%05d", i);
        std::ofstream(folder / (std::string(".preferences.json.tmp.") + suffix)) << "{\"half\":";
    }
    // Near misses that must stay: an unrelated file, a suffix longer than six characters, and a
    // temporary belonging to another file.
    for (const char* kept : {"notes.txt", ".preferences.json.tmp.kept-longer", ".other.json.tmp.k00001"})
        std::ofstream(folder / kept) << "kept";
    PreferenceStore::reload();
    EXPECT_FALSE(PreferenceStore::hasKey("half"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".other.json.tmp.k00001", ".preferences.json.tmp.kept-longer",
                                               "notes.txt"}));
}

TEST_F(PreferenceStoreTest, AStoreFileThatCannotBeReadIsNeverSavedOver) {
    namespace fs = std::filesystem;
    const fs::path file = PreferenceStore::filePath();
    // Each make puts something at the store's path that cannot be read as a normal file. Opening a
    // pipe with no writer blocks, and /dev/zero never reaches an end, so a careless read would
    // hang.
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    } cases[] = {
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "x"); }},
        {"larger than the limit",
         [](const fs::path& f) {
             // The x's alone fill the limit and the eight characters around them go past it. The
             // text is valid JSON, so only its size can be the reason to refuse it.
             std::ofstream(f) << "{\"a\":\"" << std::string(engine::AtomicFile::MAX_READ_BYTES, 'x') << "\"}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make(file);
        // symlink_status looks at the link itself, so a link replaced by a regular file shows up
        // as a changed type.
        const auto before = fs::symlink_status(file).type();
        // Stays 0 for anything but a regular file, which also skips the size comparison at the end
        // of the loop.
        const auto size = fs::is_regular_file(fs::symlink_status(file)) ? fs::file_size(file) : 0;
        PreferenceStore::reload();
        console.clear();
        // In a thread, so that a read that hangs fails the test instead of stalling the suite.
        auto done = std::make_shared<std::promise<bool>>();
        // The detached thread shares ownership of the promise, so the promise survives even if
        // this test gives up first.
        auto result = done->get_future();
        std::thread([done] { done->set_value(PreferenceStore::hasKey("a")); }).detach();
        // Must come before result.get(), which would wait forever on a hung read.
        ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the read hung";
        EXPECT_FALSE(result.get());
        EXPECT_EQ(console.count(LogType::Warning, "the store file is left alone"), 1);
        EXPECT_NE(PreferenceStore::readError(), "");

        PreferenceStore::setInt("a", 3);
        EXPECT_FALSE(PreferenceStore::save());
        EXPECT_EQ(PreferenceStore::getInt("a"), 3) << "the run goes on in memory";
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        if (size) {
            EXPECT_EQ(fs::file_size(file), size);
        }
    }
    fs::remove_all(file);
    PreferenceStore::reload();
    EXPECT_EQ(PreferenceStore::readError(), "");
    PreferenceStore::setInt("a", 4);
    EXPECT_TRUE(PreferenceStore::save()) << "a store that reads again saves again";
}

// Calls the file functions directly: a second write must replace the text rather than add to it,
// and the cleanup must spare both the finished file and its neighbours.
TEST(AtomicFile, ReplacesWholeFilesAndCleansUpAfterAnEarlierKill) {
    kavotest::TempDir dir;
    const std::string path = (dir.path() / "file.txt").string();
    std::string error, text;
    ASSERT_TRUE(engine::AtomicFile::write(path, "one", error)) << error;
    ASSERT_TRUE(engine::AtomicFile::write(path, "two", error)) << error;
    ASSERT_TRUE(engine::AtomicFile::read(path, text, error));
    EXPECT_EQ(text, "two");

    std::ofstream(dir.path() / ".file.txt.tmp.AbC123") << "left by a killed process";
    std::ofstream(dir.path() / "other.txt") << "kept";
    engine::AtomicFile::removeStaleTemporaries(path);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "other.txt"}));

    // The parent folder does not exist: the write reports failure, with the path in the error,
    // instead of creating it.
    EXPECT_FALSE(engine::AtomicFile::write((dir.path() / "missing" / "f").string(), "x", error));
    EXPECT_NE(error.find("missing/f"), std::string::npos);
    EXPECT_FALSE(engine::AtomicFile::read((dir.path() / "nope").string(), text, error));
}

}  // namespace
