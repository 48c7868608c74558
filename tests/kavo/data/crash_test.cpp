#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "DataFixture.h"
#include "kavo/data/AbstractSaveFileIO.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/SaveFile.h"

using KavoUtils::Data::SaveFile;
using KavoUtils::Data::IO::Common::Crypto;
using KavoUtils::Interface::Data::SaveDataManager;
using namespace kavotest;

namespace {

class SettingsCrashTest : public DataTest {
protected:
    // The child: opens the settings and flushes them as fast as it can until it is killed. It
    // tells the parent once its first flush is on disk in both back ends, so that the kills land
    // among the flushes and each child leaves at least one counter behind, however slow the disk.
    [[noreturn]] void flushUntilKilled(int ready) {
        alarm(10);  // never outlive a parent that died
        try {
            auto* settings = SaveDataManager::getInstance();
            int counter = 0;
            if (settings->saveFile().HasFlag("counter")) settings->GetCustom("counter", counter);
            for (bool told = false;; told = true) {
                settings->SetCustom("counter", ++counter);
                if (told) continue;
                KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
                if (::write(ready, "x", 1) != 1) _exit(2);
            }
        } catch (...) {
            _exit(3);
        }
    }

    // The stored settings, read as the app reads them; fails the test when they do not read back.
    SaveFile::Values readBack(const std::string& stored, const char* where) {
        SaveFile::Values values;
        try {
            values = SaveFile::parseContent(KavoUtils::Data::IO::Common::decodeStoredText(
                Crypto(), stored, true, "Could not parse data"));
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << " does not read back: " << e.what();
        }
        return values;
    }
    static int counterOf(const SaveFile::Values& values) {
        for (const auto& [k, v] : values)
            if (k == "counter") return std::stoi(v);
        return 0;
    }
};

TEST_F(SettingsCrashTest, AProcessKilledWhileFlushingAlwaysLeavesSettingsThatReadBack) {
    const int kills = 200;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int lastCounter = 0, interrupted = 0;
    const auto prefsFile = engine::PreferenceStore::filePath();

    for (int i = 0; i < kills && !HasFailure(); ++i) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipefd[0]);
            flushUntilKilled(pipefd[1]);
        }
        ::close(pipefd[1]);
        char byte;
        const bool started = ::read(pipefd[0], &byte, 1) == 1;
        ::close(pipefd[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the child failed before its first flush, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        for (const auto& e : std::filesystem::directory_iterator(settingsPath().parent_path()))
            if (e.path().filename().string().rfind(".", 0) == 0) ++interrupted;

        const auto file = readBack(readText(settingsPath()), "the settings file");
        EXPECT_EQ(file.size(), 15u) << "every setting and the counter";
        const int counter = counterOf(file);
        EXPECT_GE(counter, lastCounter) << "a completed write was undone";
        lastCounter = counter;

        const auto prefs = nlohmann::json::parse(readText(prefsFile), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << "the preference store does not read back";
        ASSERT_TRUE(prefs.contains(config->SETTINGS_FILE_NAME));
        EXPECT_EQ(
            readBack(prefs[config->SETTINGS_FILE_NAME].get<std::string>(), "the preference store").size(),
            15u);
    }
    EXPECT_GE(lastCounter, kills) << "every child completed a flush";
    // Informational: how often a kill caught a write between its temporary file and the rename.
    RecordProperty("killsDuringAWrite", interrupted);
    std::cout << "kills: " << kills << ", flushes completed: " << lastCounter
              << ", kills that left a write half done: " << interrupted << "\n";
}

TEST_F(SettingsCrashTest, WritesAskedForJustBeforeExitAreOnDiskAfterwards) {
    // Files on the documents folder alone, which queue their writes faster than the disk takes
    // them, so most are still waiting when the exit begins.
    const int files = 100;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            SaveDataManager::getInstance()->SetCustom("last", 42);
            for (int i = 0; i < files; ++i) {
                SaveFile::IOList documentsOnly;
                documentsOnly.push_back(std::make_unique<KavoUtils::Data::IO::StandaloneSaveFileIO>());
                SaveFile(std::move(documentsOnly), config->SAVEFILE_FOLDER_NAME, "file" + std::to_string(i),
                         true, false, SaveFile::Values{{"i", std::to_string(i)}});
            }
        } catch (...) {
            _exit(3);
        }
        // As the app ends: the loop stops, then the process exits without waiting for the
        // background writes, which the exit must finish.
        runtime.reset();
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    bool found = false;
    for (const auto& [k, v] : readBack(readText(settingsPath()), "the settings file"))
        if (k == "last") found = v == "42";
    EXPECT_TRUE(found);
    for (int i = 0; i < files; ++i) {
        const auto values = readBack(readText(savPath("file" + std::to_string(i))), "a save file");
        ASSERT_EQ(values.size(), 1u) << i;
        EXPECT_EQ(values[0].second, std::to_string(i));
    }
}

}  // namespace
