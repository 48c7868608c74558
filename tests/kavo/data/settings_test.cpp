/*
 * Checks the stored settings from the outside: a test sets values on the settings singleton, drops
 * that instance and looks at what the next one reads back. What is stored is an encrypted JSON
 * object, and some tests open it directly, with the app's own Crypto or with the openssl tool. The
 * file and the PreferenceStore entry outlive the instance, so pending writes have to be finished
 * before either is read or replaced. Further tests cover the upgrade from older stored versions,
 * refused values, change events and older ways of writing a value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/SaveFile.h"
#include "kavo/sound/SoundLayer.h"

using engine::LogType;
using KavoUtils::Data::Resolution;
using KavoUtils::Data::SettingsFactory;
using KavoUtils::Data::SettingsType;
using KavoUtils::Data::IO::Common::Crypto;
using KavoUtils::Interface::Data::SaveDataManager;
using namespace kavotest;

namespace {

class SettingsTest : public DataTest {
protected:
    // Fetches the instance anew on every call, because restart() destroys it and a reference kept
    // across that call would dangle. The first call of a run is also what loads the stored text,
    // so some tests call it for that effect alone.
    SaveDataManager& settings() { return *SaveDataManager::getInstance(); }
    /// Ends this "run": the next settings() reads the files as a new process would.
    void restart() {
        // Writes still under way must be done before the instance goes, or the next run could meet
        // the file half a step behind.
        settle();
        SaveDataManager::destroyInstance();
        // Comes after the destruction, so that the next instance meets the store as it was saved
        // and not as it was left in memory.
        engine::PreferenceStore::reload();
    }
    // Reads the file instead of asking the settings object, so a value that changed only in memory
    // cannot pass for a stored one. If the decrypted text is not JSON, parse() throws and the test
    // fails.
    nlohmann::json storedJson() {
        settle();
        return nlohmann::json::parse(Crypto().Decrypt(readText(settingsPath())));
    }
    // Puts the same encrypted text in the file and in the PreferenceStore entry, so both places
    // agree when the settings are loaded. It is meant to be called before the first settings() of
    // a run, since that is when the text is read.
    void storeSettings(const nlohmann::json& doc) {
        const std::string stored = Crypto().Encrypt(doc.dump());
        writeText(settingsPath(), stored);
        engine::PreferenceStore::setString(config->SETTINGS_FILE_NAME, stored);
        // An ASSERT inside a helper leaves only the helper. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(engine::PreferenceStore::save());
        engine::PreferenceStore::reload();
    }
    // Turns a throw into a text that can be compared. The fixed answer "no error" lets a table
    // list accepted and refused input in one column. Something thrown that does not derive from
    // std::exception passes through and fails the test.
    template <class F>
    std::string errorOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(SettingsTest, AFirstStartStoresEveryDefaultInOrderWithoutMigrating) {
    // Screen and quality level are fixed before settings() runs for the first time, because two
    // defaults are taken from them: 1024 and 768 become "1024x768", and level 1 becomes "1".
    engine::Screen::setResolution(1024, 768, false);
    engine::QualitySettings::setLevel(1);
    settings();
    const auto doc = storedJson();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"RESOLUTION", "1024x768"},    {"BACKGROUND_VOLUME", "0.126"},
        {"SFX_VOLUME", "0.7"},         {"VOICE_VOLUME", "1"},
        {"MOVIE_VOLUME", "1"},         {"QUALITY", "1"},
        {"PLAYED_INTRO", "false"},     {"GGS_ASK_STATE", "true"},
        {"GGS_AUTO_LOGIN", "true"},    {"VERSION", "10"},
        {"PROMPT_FOR_UPDATE", "true"}, {"ACCEPTED_PRIVACY_POLICY", "false"},
        {"OFFLINE_VIDEO", "false"},    {"MOBILE_VIDEO_PLAYBACK_MODE", "0"},
    };
    std::vector<std::pair<std::string, std::string>> stored;
    // get<std::string>() throws for a value that is not a JSON string, so this loop also checks
    // that numbers and booleans are stored as text.
    for (const auto& [k, v] : doc.items()) stored.emplace_back(k, v.get<std::string>());
    // nlohmann::json keeps its keys sorted, so the parsed document says nothing about the order of
    // storing. Both lists are sorted to compare the contents, and the order is checked through the
    // first and last entry of Flags().
    std::sort(stored.begin(), stored.end());
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(stored, sorted);
    EXPECT_EQ(settings().saveFile().Flags().front(), "RESOLUTION");
    EXPECT_EQ(settings().saveFile().Flags().back(), "MOBILE_VIDEO_PLAYBACK_MODE");
    // A new file starts out with the current version, so there is nothing to upgrade.
    EXPECT_FALSE(console.contains("Performed SaveFileUpdate"));
    EXPECT_EQ(console.count(LogType::Warning, ""), 0);
    EXPECT_FLOAT_EQ(settings().backgroundVolume(), 0.126f);
    EXPECT_TRUE(settings().isFullScreen());
}

// Uses a second implementation of the cipher as the judge. A change to the key, the padding or the
// text encoding made alike in Encrypt and Decrypt would pass a round trip through Crypto, but not
// this test.
TEST_F(SettingsTest, TheSettingsFileInteroperatesWithTheOpensslTool) {
    settings().setSfxVolume(0.5f);
    settle();
    // The app's file, decrypted by the tool: compact JSON, every value a string.
    const std::string plain = opensslDes(key(), readText(settingsPath()), true);
    // ordered_json keeps the keys in file order. Only then can dump() give the same text again,
    // character for character; the plain json type would sort them.
    const auto doc = nlohmann::ordered_json::parse(plain);
    EXPECT_EQ(plain, doc.dump());  // compact: no blank or line break anywhere
    for (const auto& [k, v] : doc.items()) EXPECT_TRUE(v.is_string()) << k;
    EXPECT_EQ(doc["SFX_VOLUME"], "0.5");

    // Files made by the tool, encrypted once and twice, are read back by the app.
    const std::string json = R"({"VERSION":"10","BACKGROUND_VOLUME":"0.3","PLAYED_INTRO":"true"})";
    // After one decryption the second file is still cipher text, so a reader that stopped after a
    // single pass would not get to the JSON.
    for (int times : {1, 2}) {
        SCOPED_TRACE(times);
        // Has to come before writeText(): it finishes what the previous instance still had to
        // write, which could otherwise replace the prepared file.
        restart();
        std::string stored = json;
        // The last argument picks the direction: false encrypts, while true decrypted the app's
        // file above.
        for (int i = 0; i < times; ++i) stored = opensslDes(key(), stored, false);
        writeText(settingsPath(), stored);
        console.clear();
        EXPECT_FLOAT_EQ(settings().backgroundVolume(), 0.3f);
        EXPECT_TRUE(settings().playedIntro());
        // Rules out that the file was rejected and a fresh one with defaults put in its place.
        EXPECT_FALSE(settings().saveFile().IsNewSaveFile());
        EXPECT_EQ(console.count(LogType::Warning, ""), 0);
    }
}

TEST_F(SettingsTest, ValuesSetInOneRunAreThereInTheNext) {
    settings().setBackgroundVolume(0.25f);
    // 0 and 1 are the accepted ends of the volume range. A stored 0 must come back as 0 and not be
    // taken for a missing value, which would give the default 0.7.
    settings().setSfxVolume(0.f);
    settings().setVoiceVolume(1.f);
    settings().setMovieVolume(0.5f);
    settings().setPlayedIntro(true);
    settings().setAcceptedPrivacyPolicy(true);
    settings().setOfflineVideoStorage(true);
    settings().setMobileVideoPlaybackMode(1);
    settings().setGGSAutoLogin(false);
    settings().setGGSAskState(false);
    settings().setResolution({1024, 768});
    settings().setIsFullScreen(false);
    // One custom flag for each of the four supported types. The type of the output argument
    // decides how the stored text is read back.
    settings().SetCustom("nickname", "Ana");
    settings().SetCustom("stars", 7);
    settings().SetCustom("music", true);
    settings().SetCustom("speed", 1.5f);
    restart();

    EXPECT_FLOAT_EQ(settings().backgroundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(settings().sfxVolume(), 0.f);
    EXPECT_FLOAT_EQ(settings().voiceVolume(), 1.f);
    EXPECT_FLOAT_EQ(settings().MovieVolume(), 0.5f);
    EXPECT_TRUE(settings().playedIntro());
    EXPECT_TRUE(settings().AcceptedPrivacyPolicy());
    EXPECT_TRUE(settings().OfflineVideoStorage());
    EXPECT_EQ(settings().MobileVideoPlaybackMode(), 1);
    EXPECT_FALSE(settings().GGSAutoLogin());
    EXPECT_FALSE(settings().GGSAskState());
    EXPECT_EQ(settings().resolution(), (Resolution{1024, 768}));
    EXPECT_TRUE(settings().isFullScreen());  // memory only
    // The variables start out different from the stored values, so a GetCustom() that returned
    // true without writing its output would be noticed.
    std::string nickname;
    int stars = 0;
    bool music = false;
    float speed = 0;
    EXPECT_TRUE(settings().GetCustom("nickname", nickname));
    EXPECT_TRUE(settings().GetCustom("stars", stars));
    EXPECT_TRUE(settings().GetCustom("music", music));
    EXPECT_TRUE(settings().GetCustom("speed", speed));
    EXPECT_EQ(nickname, "Ana");
    EXPECT_EQ(stars, 7);
    EXPECT_TRUE(music);
    EXPECT_FLOAT_EQ(speed, 1.5f);
    EXPECT_FALSE(console.contains("Performed SaveFileUpdate"));
}

// The four volumes all differ, so a setter tied to the wrong layer would show, and so would a
// movie volume that reached one of the three layers.
TEST_F(SettingsTest, TheLayerVolumesFollowTheVolumeSetters) {
    using KavoUtils::Sound::SoundManager;
    settings().setBackgroundVolume(0.2f);
    settings().setSfxVolume(0.3f);
    settings().setVoiceVolume(0.4f);
    settings().setMovieVolume(0.9f);
    auto sound = SoundManager::getInstance();
    EXPECT_FLOAT_EQ(sound->getLayerByName("BACKGROUND")->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(sound->getLayerByName("SFX")->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound->getLayerByName("VOICE")->Volume(), 0.4f);
}

// Stores a document of each version in turn, loads it and compares the file with the table. A key
// is reset when the stored version is not above its lastVersion: version 3 gets GGS_AUTO_LOGIN,
// PROMPT_FOR_UPDATE, ACCEPTED_PRIVACY_POLICY and MOBILE_VIDEO_PLAYBACK_MODE reset, but keeps
// OFFLINE_VIDEO and GGS_ASK_STATE.
TEST_F(SettingsTest, OlderFormatsAreMigratedToTen) {
    // Stored values that the migration must reset, so each reset shows.
    const nlohmann::json old = {
        {"BACKGROUND_VOLUME", "0.3"},        {"OFFLINE_VIDEO", "true"},
        {"GGS_ASK_STATE", "false"},          {"GGS_AUTO_LOGIN", "false"},
        {"PROMPT_FOR_UPDATE", "false"},      {"ACCEPTED_PRIVACY_POLICY", "true"},
        {"MOBILE_VIDEO_PLAYBACK_MODE", "1"}, {"PLAYED_INTRO", "true"},
    };
    struct Reset {
        const char* key;
        std::string migrated;
        int lastVersion;  // reset when the stored version is at most this
    };
    // The migrated values are the ones a first start stores. No entry ends at 9, so a version 9
    // document is only raised to 10, with no key reset.
    const Reset resets[] = {
        {"OFFLINE_VIDEO", "false", 1},           {"GGS_ASK_STATE", "true", 2},
        {"GGS_AUTO_LOGIN", "true", 3},           {"PROMPT_FOR_UPDATE", "true", 5},
        {"ACCEPTED_PRIVACY_POLICY", "false", 7}, {"MOBILE_VIDEO_PLAYBACK_MODE", "0", 8},
    };
    // -1: no VERSION key at all, read as 0.
    for (int version : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE("version " + std::to_string(version));
        auto doc = old;
        if (version >= 0) doc["VERSION"] = std::to_string(version);
        storeSettings(doc);
        // Cleared after the document is in place, so the log count below belongs to this one load.
        console.clear();
        // Loading alone performs the upgrade. No setter is called, so the new values can be in the
        // file only if the upgrade itself wrote them back.
        settings();
        const auto stored = storedJson();
        for (const Reset& r : resets) {
            // For -1 this holds for every entry, the same outcome as for version 0.
            const bool reset = version <= r.lastVersion;
            EXPECT_EQ(stored[r.key], reset ? r.migrated : old[r.key].get<std::string>()) << r.key;
        }
        // These two are not in the table and must survive from whatever version the document
        // comes.
        EXPECT_EQ(stored["BACKGROUND_VOLUME"], "0.3");
        EXPECT_EQ(stored["PLAYED_INTRO"], "true");
        EXPECT_EQ(stored["VERSION"], "10");
        // One line for each upgraded load, however many keys are reset: version 0 resets six keys
        // and still logs once.
        EXPECT_EQ(console.count(LogType::Log, "Performed SaveFileUpdate"), version <= 9 ? 1 : 0);
        // Ends the round, so the next settings() loads the next document instead of returning the
        // present instance.
        restart();
    }
}

// A refused value must leave the last accepted one in place. Volumes include both ends of their
// range. Quality levels stop one below the number in the message: with three levels, 2 is accepted
// and 3 is refused.
TEST_F(SettingsTest, OutOfRangeValuesRaiseTheErrorsAndStoreNothing) {
    settings();
    const auto before = readText(settingsPath());
    using Setter = void (SaveDataManager::*)(float);
    for (Setter set : {&SaveDataManager::setBackgroundVolume, &SaveDataManager::setSfxVolume,
                       &SaveDataManager::setVoiceVolume, &SaveDataManager::setMovieVolume}) {
        // Comparisons with NaN are false, so a check written as "below 0 or above 1" would let it
        // through. This case holds the setters to a check that also refuses NaN.
        for (float bad : {1.01f, -0.01f, std::numeric_limits<float>::quiet_NaN()}) {
            EXPECT_EQ(errorOf([&] { (settings().*set)(bad); }), "Invalid value, must be between 0f and 1f!");
        }
        (settings().*set)(1.f);
        (settings().*set)(0.f);
    }
    settle();
    // The loop sets 1 and then 0 on each volume, so 0 is the last accepted value.
    EXPECT_FLOAT_EQ(settings().backgroundVolume(), 0.f);

    const int levels = engine::QualitySettings::levelCount();
    // With two levels or more, levels - 1 differs from 0, so the accepted level below is not
    // simply the lowest one.
    ASSERT_GE(levels, 2);
    EXPECT_EQ(errorOf([&] { settings().setQualityLevel(levels); }),
              "Invalid value, must be between 0 and " + std::to_string(levels) + "!");
    EXPECT_EQ(errorOf([&] { settings().setQualityLevel(-1); }),
              "Invalid value, must be between 0 and " + std::to_string(levels) + "!");
    settings().setQualityLevel(levels - 1);
    EXPECT_EQ(settings().QualityLevel(), levels - 1);
    EXPECT_EQ(settings().QualityLevelName(), engine::QualitySettings::names().back());
    // Repeated now that a known level is set, to show that the refusal does not disturb it.
    EXPECT_EQ(errorOf([&] { settings().setQualityLevel(levels); }),
              "Invalid value, must be between 0 and " + std::to_string(levels) + "!");
    EXPECT_EQ(settings().QualityLevel(), levels - 1);
    // Accepted volumes were stored and settled in between, so the text cannot be the one read at
    // the start.
    EXPECT_NE(before, readText(settingsPath()));
}

// Custom flags share one name space with the built-in ones, so a built-in name is refused. The
// comparison minds letter case, which lets "quality" through. A name is refused as a number only
// if the whole of it is one: "-7" is, "42a" is not.
TEST_F(SettingsTest, BadCustomFlagsRaiseTheErrors) {
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"QUALITY", "Invalid custom flag name, cannot be the same as a flag name defined in SettingsType!"},
        {"VERSION", "Invalid custom flag name, cannot be the same as a flag name defined in SettingsType!"},
        {"42", "Custom flag name cannot be number."},
        {"-7", "Custom flag name cannot be number."},
        {"quality", "no error"},
        {"42a", "no error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { settings().SetCustom(c.name, 1); }), c.error) << c.name;
    // 2.0 is a double, and the type has to match exactly. A caller must write 2.0f, just as the
    // long below is refused although int is supported.
    EXPECT_EQ(errorOf([&] { settings().SetCustom("ok", 2.0); }),
              "Invalid type for custom flag, it can be string, int, bool or float!");
    long out = 0;
    EXPECT_EQ(errorOf([&] { settings().GetCustom("ok", out); }),
              "Invalid type for custom flag, it can be string, int, bool or float!");
    EXPECT_FALSE(settings().saveFile().HasFlag("ok"));
    // The lower-case flag has its own entry, and the int 1 is stored as the text "1".
    EXPECT_EQ(storedJson()["quality"], "1");

    // Both start with something other than the empty result, because a missing flag overwrites the
    // output. A caller that wants its own default has to set it after the call returned false.
    std::string text = "x";
    int number = 5;
    EXPECT_FALSE(settings().GetCustom("never", text));
    EXPECT_FALSE(settings().GetCustom("never", number));
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, 0);
    // Two warnings for the two lookups of "never". The call with the long output threw without
    // adding a third.
    EXPECT_EQ(console.count(LogType::Warning, "Custom flag was not defined, returning null/0/false"), 2);
}

TEST_F(SettingsTest, AListenerSeesTheNewValueAlreadyStored) {
    std::vector<SettingsType> seen;
    std::string storedWhenRaised;
    // The listener refers to locals of this test, so it must not be called once the test body has
    // ended.
    settings().SettingsChanged().add([&](SettingsType t) {
        seen.push_back(t);
        // The write may still be under way when the event is raised. Waiting here shows that it
        // was at least started before the listeners were called.
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        storedWhenRaised = engine::PreferenceStore::getString(config->SETTINGS_FILE_NAME);
    });
    settings().setPlayedIntro(true);
    EXPECT_EQ(nlohmann::json::parse(Crypto().Decrypt(storedWhenRaised))["PLAYED_INTRO"], "true");
    settings().setIsFullScreen(false);  // memory only: no event
    settings().SetCustom("flag", 1);    // custom flags raise no event
    settings().setQualityLevel(0);
    EXPECT_EQ(seen, (std::vector<SettingsType>{SettingsType::PLAYED_INTRO, SettingsType::QUALITY}));
    // Drops the listener, so the change that follows must leave the list at two entries.
    settings().resetSettingsChangedEvent();
    settings().setPlayedIntro(false);
    EXPECT_EQ(seen.size(), 2u);
}

// The first call needs a reference that is not yet set. The second is refused although it passes
// the same pointer: what counts is that one is set, not whether it differs.
TEST_F(SettingsTest, TheReferenceIsSetOnce) {
    SettingsFactory::SetSettingsReference(&settings());
    EXPECT_EQ(SettingsFactory::Settings(), &settings());
    EXPECT_EQ(errorOf([&] { SettingsFactory::SetSettingsReference(&settings()); }),
              "Settings reference already set!");
}

TEST_F(SettingsTest, StoredValuesByTheirSettingsTypeName) {
    settings().setSfxVolume(0.5f);
    EXPECT_EQ(KavoUtils::Data::settingValueByName("SFX_VOLUME"), "0.5");
    EXPECT_EQ(KavoUtils::Data::settingValueByName("VERSION"), "10");
    // Names must match in letter case, and a setting kept only in memory has no stored value. Both
    // give nullopt instead of an error.
    EXPECT_EQ(KavoUtils::Data::settingValueByName("sfx_volume"), std::nullopt);
    EXPECT_EQ(KavoUtils::Data::settingValueByName("isFullScreen"), std::nullopt);
}

TEST_F(SettingsTest, OlderTextFormsAreRead) {
    // Mixes the forms a file may hold: bare JSON numbers, a decimal comma, a capitalised boolean
    // and a level written as a fraction. VERSION is a bare 10 and must be understood as 10, or the
    // upgrade would run.
    storeSettings({{"VERSION", 10},
                   {"BACKGROUND_VOLUME", "0,5"},
                   {"SFX_VOLUME", 0.25},
                   {"PLAYED_INTRO", "True"},
                   {"QUALITY", "0.0"},
                   {"RESOLUTION", "800 by 600"}});
    EXPECT_FLOAT_EQ(settings().backgroundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings().sfxVolume(), 0.25f);
    EXPECT_TRUE(settings().playedIntro());
    EXPECT_EQ(settings().QualityLevel(), 0);
    EXPECT_FALSE(console.contains("Performed SaveFileUpdate"));
    // A damaged resolution is reported and answered with the screen's.
    EXPECT_EQ(settings().resolution(), settings().getActualCurrentResolution());
    // stringToResolution() throws for such text, while resolution() logs the same wording once and
    // still returns a usable size.
    EXPECT_EQ(console.count(LogType::Error,
                            "Input string was in wrong format, accaptable format is for ex. 1024x768"),
              1);
}

TEST(ResolutionText, ParsesOnlyWidthXHeight) {
    using KavoUtils::Data::stringToResolution;
    EXPECT_EQ(stringToResolution("1024x768"), (Resolution{1024, 768}));
    EXPECT_EQ(KavoUtils::Data::resolutionToString({1920, 1080}), "1920x1080");
    // Valid text is two numbers without a sign, joined by a single x. The list breaks that by a
    // third part, a missing side, a sign, letters and no text at all.
    for (const char* bad : {"1024x768x2", "1024 by 768", "x768", "1024x", "-1x768", "1024x-1", "axb", ""}) {
        try {
            stringToResolution(bad);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the other texts.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Input string was in wrong format, accaptable format is for ex. 1024x768");
        }
    }
}

}  // namespace
