// Settings whose stored copies cannot be read, or cannot be written: the app keeps running on
// what it has and never replaces a copy it could not read.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/SaveFile.h"

using engine::LogType;
using KavoUtils::Data::IO::Common::Crypto;
using KavoUtils::Interface::Data::SaveDataManager;
using namespace kavotest;
namespace fs = std::filesystem;

namespace {

/// What is at a path, to tell afterwards whether anything replaced it.
struct Snapshot {
    fs::file_type type = fs::file_type::none;
    std::string target, bytes;
    bool operator==(const Snapshot&) const = default;
    friend void PrintTo(const Snapshot& s, std::ostream* os) {
        *os << "type " << static_cast<int>(s.type) << (s.target.empty() ? "" : " -> " + s.target) << ", "
            << s.bytes.size() << " bytes";
    }
};
Snapshot snapshot(const fs::path& p) {
    Snapshot s;
    std::error_code ec;
    s.type = fs::symlink_status(p, ec).type();
    if (s.type == fs::file_type::symlink) s.target = fs::read_symlink(p, ec).string();
    if (s.type == fs::file_type::regular) s.bytes = readText(p);
    return s;
}

class HostileSettingsTest : public DataTest {
protected:
    fs::path storePath() const { return engine::PreferenceStore::filePath(); }
    std::string stored(const nlohmann::json& doc) const { return Crypto().Encrypt(doc.dump()); }
    /// Both copies of the settings, as a flush leaves them, with `extraKey` beside them in the store.
    void storeSettings(float sfx, const std::string& extraKey = "") {
        const std::string text = stored({{"VERSION", "10"}, {"SFX_VOLUME", std::to_string(sfx)}});
        writeText(settingsPath(), text);
        nlohmann::json store = {{config->SETTINGS_FILE_NAME, text}};
        if (!extraKey.empty()) store[extraKey] = "kept";
        writeText(storePath(), store.dump());
    }
    /// Lets anybody into every folder of the data root, so a child without root's rights could
    /// still replace the files in them (as it could in a user's own home).
    void openFolders() {
        fs::permissions(dataRoot.path(), fs::perms::all);
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dataRoot.path()))
            if (!e.is_symlink(ec) && e.is_directory(ec)) fs::permissions(e.path(), fs::perms::all);
    }
    /// Starts the settings in a child process, as a user without root's rights when run as root,
    /// sets the sound volume and waits for the writes. The child's exit code: 0 when it ran on
    /// `expectSfx` before the change and kept the change in memory; a hang ends it by alarm.
    int runChild(float expectSfx) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(10);
            try {
                auto* settings = SaveDataManager::getInstance();
                if (std::abs(settings->sfxVolume() - expectSfx) > 1e-4f) _exit(11);
                settings->setSfxVolume(0.5f);
                KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
                if (settings->sfxVolume() != 0.5f) _exit(12);
            } catch (...) {
                _exit(13);
            }
            _exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(HostileSettingsTest, ACopyThatCannotBeReadIsNeverOverwritten) {
    enum Kind {
        BOTH_UNREADABLE,
        STORE_UNREADABLE,
        SETTINGS_PIPE,
        SETTINGS_ZERO,
        STORE_ZERO,
        STORE_FOLDER_LOOP
    };
    struct Case {
        const char* name;
        Kind kind;
        float expectSfx;  // what the run starts on: the readable copy, else the default 0.7
    } cases[] = {
        {"both copies without read permission", BOTH_UNREADABLE, 0.7f},
        {"only the preference store without read permission", STORE_UNREADABLE, 0.33f},
        {"the settings file a named pipe", SETTINGS_PIPE, 0.7f},
        {"the settings file a link to /dev/zero", SETTINGS_ZERO, 0.7f},
        {"the preference store a link to /dev/zero", STORE_ZERO, 0.7f},
        {"the store's folder a loop of links", STORE_FOLDER_LOOP, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(engine::Paths::documentsPath());
        fs::remove_all(engine::Paths::configPath());
        fs::create_directories(engine::Paths::configPath());
        fs::create_directories(settingsPath().parent_path());
        engine::PreferenceStore::reload();
        switch (c.kind) {
            case BOTH_UNREADABLE:
                storeSettings(0.33f);
                fs::permissions(settingsPath(), fs::perms::none);
                fs::permissions(storePath(), fs::perms::none);
                break;
            case STORE_UNREADABLE:
                storeSettings(0.33f, "scores.sav");
                fs::permissions(storePath(), fs::perms::none);
                break;
            case SETTINGS_PIPE:
                ASSERT_EQ(::mkfifo(settingsPath().c_str(), 0666), 0);
                break;
            case SETTINGS_ZERO:
                fs::create_symlink("/dev/zero", settingsPath());
                break;
            case STORE_ZERO:
                fs::create_symlink("/dev/zero", storePath());
                break;
            case STORE_FOLDER_LOOP: {
                const fs::path folder = engine::Paths::configPath();
                fs::remove_all(folder);
                fs::create_symlink(folder, folder);
                break;
            }
        }
        openFolders();
        const Snapshot settingsBefore = snapshot(settingsPath()), storeBefore = snapshot(storePath());

        EXPECT_EQ(runChild(c.expectSfx), 0);
        EXPECT_EQ(snapshot(storePath()), storeBefore);
        // The documents copy is replaced only when the run began from it.
        if (c.kind != STORE_UNREADABLE) {
            EXPECT_EQ(snapshot(settingsPath()), settingsBefore);
        }
        std::error_code ignored;
        fs::permissions(settingsPath(), fs::perms::owner_all, ignored);
        fs::permissions(storePath(), fs::perms::owner_all, ignored);
    }
}

TEST_F(HostileSettingsTest, AnUnreadableCopyIsSaidInTheLogAndOnceOnScreen) {
    fs::create_directories(settingsPath().parent_path());
    ASSERT_EQ(::mkfifo(settingsPath().c_str(), 0666), 0);
    auto* settings = SaveDataManager::getInstance();
    settings->setSfxVolume(0.5f);
    settings->setVoiceVolume(0.5f);
    settle();
    EXPECT_TRUE(settings->saveFile().KeepsStoredCopies());
    EXPECT_EQ(console.count(LogType::Warning,
                            "running on the defaults in memory, the stored copies are left alone"),
              1);
    EXPECT_EQ(console.count(LogType::Log, "MESSAGE_BOX: Eroare: Setările salvate nu au putut fi citite."), 1);
    EXPECT_FALSE(fs::exists(storePath())) << "nothing was written";
}

TEST_F(HostileSettingsTest, ASaveThatFailsIsSaidOnceOnScreenAndKeepsTheOldFiles) {
    auto* settings = SaveDataManager::getInstance();
    settings->setSfxVolume(0.5f);
    settle();
    const Snapshot settingsBefore = snapshot(settingsPath()), storeBefore = snapshot(storePath());

    // Every file write of this process now fails, as on a full disk.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit old = limit;
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    settings->setSfxVolume(0.25f);
    settings->setVoiceVolume(0.5f);
    settle();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(console.count(LogType::Log, "MESSAGE_BOX: Eroare: Setările nu au putut fi salvate"), 1);
    EXPECT_GE(console.count(LogType::Warning, "Failed to write data: "), 2);
    EXPECT_EQ(snapshot(settingsPath()), settingsBefore);
    EXPECT_EQ(snapshot(storePath()), storeBefore);
    EXPECT_FLOAT_EQ(settings->sfxVolume(), 0.25f) << "the run goes on with the new value";
}

}  // namespace
