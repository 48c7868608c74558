#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/SaveFile.h"

using engine::LogType;
using engine::PreferenceStore;
using KavoUtils::Data::SaveFile;
using KavoUtils::Data::IO::Common::Crypto;
using namespace kavotest;

namespace {

class SaveFileTest : public DataTest {
protected:
    const std::string name = "scores.sav";
    SaveFile::Values defaults = {{"profile", "Ana"}, {"cap1game1", "0"}};

    std::unique_ptr<SaveFile> open(bool forceNew = false) {
        auto f = std::make_unique<SaveFile>(config->SAVEFILE_FOLDER_NAME, name, true, forceNew, defaults);
        settle();
        return f;
    }
    std::string decrypt(const std::string& stored) const { return Crypto().Decrypt(stored); }
    std::string encrypt(const std::string& json) const { return Crypto().Encrypt(json); }
    // Stores the same text in both back ends, as a flush would.
    void storeBoth(const std::string& stored) {
        writeText(savPath(name), stored);
        PreferenceStore::setString(name, stored);
        ASSERT_TRUE(PreferenceStore::save());
    }
    int warnings() const { return console.count(LogType::Warning, ""); }
};

TEST_F(SaveFileTest, FirstStartWritesTheDefaultsToBothBackEndsWithoutAWarning) {
    auto f = open();
    EXPECT_TRUE(f->IsNewSaveFile());
    EXPECT_TRUE(f->FileWriteDone());
    EXPECT_EQ(warnings(), 0);
    const std::string expected = R"({"profile":"Ana","cap1game1":"0"})";
    EXPECT_EQ(decrypt(readText(savPath(name))), expected);
    EXPECT_EQ(decrypt(PreferenceStore::getString(name)), expected);
    // The name is used as given: ".sav" is appended even when it already ends in ".sav".
    EXPECT_EQ(savPath(name).filename().string(), "scores.sav.sav");
    EXPECT_TRUE(console.contains("Flushing save file scores.sav"));
    EXPECT_TRUE(console.contains("Writing to " + savPath(name).string()));
}

TEST_F(SaveFileTest, EveryValueIsStoredAsAStringAndReadBackTyped) {
    {
        auto f = open();
        (*f)["level"] = 1;
        (*f)["volume"] = 0.5f;
        (*f)["won"] = true;
        (*f)["who"] = "Ana";
        f->Flush();
        settle();
    }
    const auto doc = nlohmann::json::parse(decrypt(readText(savPath(name))));
    EXPECT_EQ(doc["level"], "1");
    EXPECT_EQ(doc["volume"], "0.5");
    EXPECT_EQ(doc["won"], "true");
    for (const auto& [k, v] : doc.items()) EXPECT_TRUE(v.is_string()) << k;

    auto f = open();
    EXPECT_FALSE(f->IsNewSaveFile());
    EXPECT_EQ((*f)["level"].AsInt(), 1);
    EXPECT_FLOAT_EQ((*f)["volume"].AsFloat(), 0.5f);
    EXPECT_TRUE((*f)["won"].AsBool());
    EXPECT_EQ(
        f->ToString(),
        R"(scores.sav - {"profile":"Ana","cap1game1":"0","level":"1","volume":"0.5","won":"true","who":"Ana"})");
}

TEST_F(SaveFileTest, ADefaultReadIsCopiedIntoTheContentAndAMissingKeyOnlyOnAssignment) {
    storeBoth(encrypt(R"({"profile":"Ion"})"));
    auto f = open();
    EXPECT_FALSE(f->HasFlag("cap1game1"));
    EXPECT_EQ((*f)["cap1game1"].AsString(), "0");
    EXPECT_TRUE(f->HasFlag("cap1game1"));
    EXPECT_EQ((*f)["nothing"].AsInt(), 0);
    EXPECT_FALSE(f->HasFlag("nothing"));
    (*f)["nothing"] = 3;
    EXPECT_EQ(f->Flags(), (std::vector<std::string>{"profile", "cap1game1", "nothing"}));
}

TEST_F(SaveFileTest, ACorruptFileFallsBackToThePreferenceStoreAndRewritesNothing) {
    const std::string good = encrypt(R"({"profile":"Ion"})");
    storeBoth(good);
    writeText(savPath(name), "garbage!");
    auto f = open();
    EXPECT_FALSE(f->IsNewSaveFile());
    EXPECT_EQ((*f)["profile"].AsString(), "Ion");
    EXPECT_EQ(
        console.count(LogType::Warning, "Failed to read SaveFile scores.sav using StandaloneSaveFileIO."), 1);
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(readText(savPath(name)), "garbage!");
    f->Flush();
    settle();
    EXPECT_EQ(readText(savPath(name)), good);
}

TEST_F(SaveFileTest, BothCopiesCorruptWarnInOrderThenWriteTheDefaultsToBoth) {
    writeText(savPath(name), encrypt("not json"));
    PreferenceStore::setString(name, "%%%");
    auto f = open();
    EXPECT_TRUE(f->IsNewSaveFile());
    std::vector<std::string> warned;
    for (const auto& m : console.messages())
        if (m.type == LogType::Warning) warned.push_back(m.text);
    EXPECT_EQ(warned,
              (std::vector<std::string>{
                  "Failed to read SaveFile scores.sav using StandaloneSaveFileIO.",
                  "Failed to read SaveFile scores.sav using FallbackSaveFileIO.",
                  "Failed to read SaveFile scores.sav using any available method. Will create new file!",
              }));
    const std::string expected = R"({"profile":"Ana","cap1game1":"0"})";
    EXPECT_EQ(decrypt(readText(savPath(name))), expected);
    PreferenceStore::reload();  // what is on disk, not what is in memory
    EXPECT_EQ(decrypt(PreferenceStore::getString(name)), expected);
}

TEST_F(SaveFileTest, ATextEncryptedTwiceIsReadBack) {
    writeText(savPath(name), encrypt(encrypt(R"({"profile":"Dan"})")));
    auto f = open();
    EXPECT_FALSE(f->IsNewSaveFile());
    EXPECT_EQ((*f)["profile"].AsString(), "Dan");
    EXPECT_EQ(warnings(), 0);
}

TEST_F(SaveFileTest, ForceNewIgnoresTheStoredCopy) {
    storeBoth(encrypt(R"({"profile":"Ion"})"));
    auto f = open(/*forceNew=*/true);
    EXPECT_TRUE(f->IsNewSaveFile());
    EXPECT_EQ((*f)["profile"].AsString(), "Ana");
}

TEST_F(SaveFileTest, DamagedStoredTextsNeverCrashAndEndInTheDefaults) {
    const std::string block = Crypto::toBase64("12345678");
    const std::string good = encrypt(R"({"profile":"Ion"})");
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"empty", ""},
        {"garbage bytes", std::string("\x00\xff\x10garbage\x80", 12)},
        {"not Base64", "this is not base64!"},
        {"Base64 of a partial block", Crypto::toBase64("abc")},
        {"wrong padding", block.substr(0, block.size() - 1) + "="},
        {"truncated", good.substr(0, good.size() / 2)},
        {"one character short", good.substr(0, good.size() - 1)},
        {"encrypted array", encrypt("[1,2]")},
        {"encrypted number", encrypt("1234")},
        {"encrypted truncated JSON", encrypt(R"({"profile":)")},
        {"plain JSON", R"({"profile":"Ion"})"},
        {"encrypted non-UTF-8", encrypt("{\"a\":\"\xff\xfe\"}")},
        // A value this deep was once turned back into text a level at a time, off the stack.
        {"encrypted, nested 100,000 levels deep",
         encrypt(R"({"profile":)" + std::string(100000, '[') + std::string(100000, ']') + "}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeBoth(c.stored);
        console.clear();
        auto f = open();
        EXPECT_TRUE(f->IsNewSaveFile());
        EXPECT_EQ((*f)["profile"].AsString(), "Ana");
        EXPECT_EQ(console.count(LogType::Warning, "using any available method. Will create new file!"), 1);
    }
}

TEST_F(SaveFileTest, AFailingBackEndIsReportedAndTheOtherStillWritten) {
    // A plain file where the save folder should be: the documents back end cannot write.
    writeText(std::filesystem::path(engine::Paths::documentsPath()) / config->SAVEFILE_FOLDER_NAME, "x");
    auto f = open();
    EXPECT_EQ(console.count(LogType::Warning, "Failed to write data: scores.sav - {"), 1);
    EXPECT_TRUE(f->FileWriteDone());
    EXPECT_EQ(decrypt(PreferenceStore::getString(name)), R"({"profile":"Ana","cap1game1":"0"})");
}

TEST_F(SaveFileTest, WritesLeaveNoTemporaryFilesAndKeepNamesInsideTheFolder) {
    auto f = open();
    for (int i = 0; i < 20; ++i) {
        (*f)["n"] = i;
        f->Flush();
    }
    settle();
    EXPECT_EQ((*open())["n"].AsInt(), 19);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(savPath(name).parent_path())) {
        ++entries;
        EXPECT_EQ(e.path().filename().string(), "scores.sav.sav");
    }
    EXPECT_EQ(entries, 1);

    console.clear();
    SaveFile escaping(config->SAVEFILE_FOLDER_NAME, "../../escaped", true);
    settle();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(engine::Paths::documentsPath()) / ".." /
                                         "escaped.sav"));
    EXPECT_EQ(console.count(LogType::Warning, "may not contain a path"), 1);
}

}  // namespace

namespace {

TEST_F(SaveFileTest, ADebugFileReportsThroughTheLoggingFrontEndWithItsTag) {
    writeText(savPath(name), "garbage!");
    SaveFile f(config->SAVEFILE_FOLDER_NAME, name, true, false, defaults, /*debug=*/true);
    settle();
    EXPECT_EQ(console.count(LogType::Warning,
                            "[SAVE_FILE] Failed to read SaveFile scores.sav using StandaloneSaveFileIO."),
              1);
    EXPECT_EQ(console.count(LogType::Log, "[SAVE_FILE] Flushing save file scores.sav"), 1);
}

}  // namespace
