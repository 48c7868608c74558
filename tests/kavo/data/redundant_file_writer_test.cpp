#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Scene.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/RedundantFileWriter.h"

using engine::LogType;
using KavoUtils::Data::RedundantFileWriter;
using KavoUtils::Data::IO::Common::Crypto;
using namespace kavotest;

namespace {

class RedundantFileWriterTest : public DataTest {
protected:
    std::filesystem::path folder() const { return dataRoot.path() / "out"; }
    std::filesystem::path file() const { return folder() / "list.json"; }
};

TEST_F(RedundantFileWriterTest, WritesAndChecksWithoutAWordAndSurvivesSceneLoads) {
    std::filesystem::create_directories(folder());
    auto* writer = RedundantFileWriter::getInstance();
    EXPECT_EQ(writer->name(), "REDUNDANT_FILE_WRITER");
    EXPECT_EQ(RedundantFileWriter::getInstance(), writer);
    writer->WriteFile(file().string(), R"({"a":"1"})", true, false);
    EXPECT_EQ(readText(file()), R"({"a":"1"})");
    writer->WriteFile(file().string(), R"({"a":"2"})", true, true);
    EXPECT_EQ(Crypto().Decrypt(readText(file())), R"({"a":"2"})");
    EXPECT_EQ(console.count(LogType::Warning, ""), 0);

    engine::SceneManager::registerScene("Other", [](engine::Scene&) {});
    engine::SceneManager::loadScene("Other");
    runtime->stepFrames(2);
    EXPECT_EQ(RedundantFileWriter::getInstance(), writer);
}

TEST_F(RedundantFileWriterTest, RetriesAtTheEndOfEachFrameThenGivesUp) {
    auto* writer = RedundantFileWriter::getInstance();
    writer->WriteFile(file().string(), "{}", false, false);  // the folder does not exist
    runtime->stepFrames(6);
    for (int retry = 0; retry <= RedundantFileWriter::MAX_RETRY_COUNT; ++retry)
        EXPECT_EQ(
            console.count(LogType::Warning, "Write to: " + file().string() +
                                                " failed temporaraly, will retry next frame.(retry count: " +
                                                std::to_string(retry) + ")"),
            1);
    EXPECT_EQ(console.count(LogType::Error, "Write to: " + file().string() + " failed permenantly!"), 1);
    EXPECT_TRUE(writer->pendingWrites().empty());
}

TEST_F(RedundantFileWriterTest, ARetryThatSucceedsStoresTheContentsEncryptedOnce) {
    auto* writer = RedundantFileWriter::getInstance();
    writer->WriteFile(file().string(), R"({"b":"3"})", true, true);
    ASSERT_EQ(writer->pendingWrites().size(), 1u);
    runtime->stepFrames(1);  // the first retry fails too
    std::filesystem::create_directories(folder());
    runtime->stepFrames(2);
    EXPECT_TRUE(writer->pendingWrites().empty());
    EXPECT_EQ(Crypto().Decrypt(readText(file())), R"({"b":"3"})");
    EXPECT_EQ(console.count(LogType::Error, ""), 0);
}

TEST_F(RedundantFileWriterTest, TextThatIsNotJsonFailsTheCheckAndANewerWriteCancelsTheRetry) {
    std::filesystem::create_directories(folder());
    auto* writer = RedundantFileWriter::getInstance();
    writer->WriteFile(file().string(), "{not json", true, false);
    ASSERT_EQ(writer->pendingWrites().size(), 1u);
    writer->WriteFile(file().string(), "[1]", true, false);
    EXPECT_TRUE(writer->pendingWrites().empty());
    runtime->stepFrames(3);
    EXPECT_EQ(readText(file()), "[1]");
    EXPECT_EQ(console.count(LogType::Warning, "failed temporaraly"), 1);
}

}  // namespace
