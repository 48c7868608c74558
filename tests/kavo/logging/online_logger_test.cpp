// The online log sender against the local log service, which decrypts and verifies what it gets.

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "kavo/logging/InternalOnlineLogger.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/logging/OnlineLogger.h"
#include "kavo/logging/OnlineLoggerCrypto.h"
#include "kavo/net/net_fixture.h"

namespace {

using KavoUtils::Common::Logging::KAVOLogger;
using KavoUtils::Common::Logging::Online::InternalOnlineLogger;
using KavoUtils::Common::Logging::Online::OnlineLogger;
using KavoUtils::Common::Logging::Online::OnlineLoggerCrypto;
using Level = InternalOnlineLogger::LogLevel;
using publisher::Behaviour;

// Steps the runtime by hand against the local service, so the tests decide how much time the
// sender gets and can check both what was sent and what was not.
class OnlineLoggerTest : public kavotest::NetTest {
protected:
    /// Creates the sender and waits for the switch's answer to be reported.
    void startSender() {
        OnlineLogger::InitializeInternalLogger();
        // Either answer ends the wait, and the result is not passed on. A test that needs sending
        // to be on must check for "Start online logging" itself.
        stepUntil([&] {
            return console.contains("Start online logging") || console.contains("Online logging is disabled");
        });
    }
    // Counts what the service received, independently of what the sender believes it has sent.
    int posts() const { return service->requestCount("/api/Logging/WriteLog"); }
};

TEST_F(OnlineLoggerTest, TenRecordsInASecondArriveAsOneVerifiedPost) {
    startSender();
    ASSERT_TRUE(console.contains("Start online logging"));
    auto* sender = InternalOnlineLogger::Instance();
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(InternalOnlineLogger::Host()->name(), "OnlineLogger");
    // Slightly longer than the one-second send interval, so a send has come due and found nothing
    // to post.
    stepFor(1100);  // past a send with an empty queue
    EXPECT_EQ(posts(), 0);

    // No step runs between these calls, so all ten records are queued before the next send. Even
    // numbers are errors and odd ones warnings, and the letters outside ASCII must survive
    // encryption and JSON.
    for (int i = 0; i < 10; ++i)
        sender->WriteLog("record " + std::to_string(i) + " ș ț", {"SAVE_FILE", "T" + std::to_string(i)},
                         i % 2 ? Level::WARNING : Level::ERROR, "at frame");
    // stepUntil returns the time it used; a value below the limit of 2500 means that the post
    // really came and the wait did not just run out.
    ASSERT_TRUE(stepUntil([&] { return posts() > 0; }, 2500) < 2500);
    stepFor(1100);  // a second send would have come by now
    ASSERT_EQ(posts(), 1);

    const auto logs = service->receivedLogs();
    ASSERT_EQ(logs.size(), 1u);
    const auto& log = logs[0];
    EXPECT_TRUE(log.signatureValid) << log.error;
    ASSERT_TRUE(log.decrypted) << log.error;
    EXPECT_EQ(log.contentType, "text/plain");
    // "+", "/" and "=" of the Base64 text travel escaped.
    const std::string escaped = log.body.substr(0, log.body.rfind(';'));
    // The last ";" in the body ends the escaped cipher text, so only the part before it is
    // searched.
    EXPECT_EQ(escaped.find_first_of("+/="), std::string::npos);
    // A SHA-256 value has 32 bytes, which makes 64 hexadecimal digits.
    EXPECT_EQ(log.signature.size(), 64u);

    // An independent decryption with the openssl command-line tool gives the same text.
    std::string keyBytes, ivBytes;
    // The configuration holds key and IV as Base64, while the openssl tool expects hexadecimal
    // digits, hence the decoding here and the conversion below.
    ASSERT_TRUE(publisher::base64Decode(config->keys["ONLINE_LOG_AES_KEY"], keyBytes));
    ASSERT_TRUE(publisher::base64Decode(config->keys["ONLINE_LOG_AES_IV"], ivBytes));
    auto hex = [](const std::string& b) {
        static const char* d = "0123456789abcdef";
        std::string out;
        // unsigned char keeps bytes from 0x80 up from becoming negative indexes. For 0xC3, c >> 4
        // is 12 and gives "c", and c & 15 is 3 and gives "3".
        for (unsigned char c : b) out += {d[c >> 4], d[c & 15]};
        return out;
    };
    std::string plain;
    // -a makes the tool read Base64 and -A lets it stand on a single long line; the added line
    // break ends that line.
    ASSERT_EQ(publisher::runProgram({"openssl", "enc", "-d", "-aes-256-cbc", "-K", hex(keyBytes), "-iv",
                                     hex(ivBytes), "-a", "-A"},
                                    plain, log.cipherBase64 + "\n"),
              0)
        << plain;
    EXPECT_EQ(plain, log.json);

    // ordered_json keeps the keys in the order of the text. The plain json type would sort them,
    // and the check of the key order below would mean nothing.
    const auto doc = nlohmann::ordered_json::parse(log.json);
    ASSERT_EQ(doc.size(), 1u);
    ASSERT_EQ(doc["logs"].size(), 10u);
    const auto& first = doc["logs"][0];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"uuid", "productID", "message", "tags", "level", "stackTrace",
                                              "PID", "timestamp", "NOnce", "Version"}));
    EXPECT_EQ(first["uuid"], sender->UUID);
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(sender->UUID.size(), 36u);
    EXPECT_EQ(first["productID"], "");
    EXPECT_EQ(first["message"], "record 0 ș ț");
    EXPECT_EQ(first["tags"], (nlohmann::ordered_json{"SAVE_FILE", "T0"}));
    // Record 0 was written as ERROR, which travels as 3; record 1 was a WARNING and travels as 4.
    // The lower number is the more severe level.
    EXPECT_EQ(first["level"], 3);
    EXPECT_EQ(doc["logs"][1]["level"], 4);
    EXPECT_EQ(first["PID"], getpid());
    // Seconds since the epoch, with ten seconds allowed between writing the record and this
    // comparison.
    EXPECT_NEAR(first["timestamp"].get<double>(), static_cast<double>(time(nullptr)), 10.0);
    const std::string nonce = first["NOnce"];
    EXPECT_FALSE(nonce.empty());
    EXPECT_EQ(nonce.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(first["Version"], "1.0.0");

    // The secrets never reach the log.
    for (const auto& m : console.messages())
        for (const char* name : {"ONLINE_LOG_AES_KEY", "ONLINE_LOG_AES_IV", "ONLINE_LOG_SIGNATURE_SECRET"})
            EXPECT_EQ(m.text.find(config->keys[name]), std::string::npos) << m.text;
}

// Only a complete 200 answer that reads "1", apart from a line break after it, turns logging on.
// Any other answer in the table, including a failed one, leaves it off.
TEST_F(OnlineLoggerTest, SwitchAnswers) {
    struct Case {
        const char* name;
        publisher::Reply reply;
        bool enabled;
    };
    const Case cases[] = {
        {"1 and a line break", {Behaviour::Status, 200, "1\r\n"}, true},
        {"0", {Behaviour::Status, 200, "0"}, false},
        {"true", {Behaviour::Status, 200, "true"}, false},
        {"empty", {Behaviour::Status, 200, ""}, false},
        {"500 with 1", {Behaviour::Status, 500, "1"}, false},
        {"garbage", {Behaviour::Garbage}, false},
        {"truncated", {Behaviour::Truncated, 200, "1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->setReply("/uploads/LOGGER", c.reply);
        service->clearRecords();
        console.clear();
        // Destroys the old runtime before the new one is built. The assignment alone would build
        // the new one first and have both alive at once.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>(HeadlessTest::config());
        // A plain pointer to a component made under the previous runtime, so it has to be set
        // again for the new one.
        config =
            &engine::Object::create("ProductConfig")->addComponent<KavoUtils::Interface::ProductConfig>();
        std::string error;
        ASSERT_TRUE(
            config->loadFromFile(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json", error));
        pointProductAt(*service);
        // A second initialisation is otherwise met with a warning only, so the sender's static
        // state is cleared to make each case ask the switch anew.
        OnlineLogger::ResetForTesting();

        startSender();
        EXPECT_EQ(console.contains("Start online logging"), c.enabled);
        EXPECT_EQ(console.contains("Online logging is disabled"), !c.enabled);
        InternalOnlineLogger::Instance()->WriteLog("x", {"SAVE_FILE"}, Level::INFO, "");
        // Enabled, the record leaves within the next second; disabled, no send loop runs at all.
        if (c.enabled) stepUntil([&] { return posts() > 0; }, 1500);
        // Gives requests still under way time to arrive before they are counted.
        stepFor(150);
        EXPECT_EQ(posts(), c.enabled ? 1 : 0);
        EXPECT_EQ(service->requestCount("/uploads/LOGGER"), 1);  // asked once per run
        if (!c.enabled) {
            EXPECT_EQ(InternalOnlineLogger::Instance()->UnsentCount(), 0u);  // nothing piles up
        }
    }
}

TEST_F(OnlineLoggerTest, MarkerFileStopsAllRequests) {
    const std::string marker = InternalOnlineLogger::OptOutMarkerPath();
    std::filesystem::create_directories(std::filesystem::path(marker).parent_path());
    // The temporary stream is closed at the end of this statement, so the marker is on disk before
    // the sender is initialised.
    std::ofstream(marker) << "";
    OnlineLogger::InitializeInternalLogger();
    InternalOnlineLogger::Instance()->WriteLog("x", {"SAVE_FILE"}, Level::INFO, "");
    // The static call is tried as well as the instance method, since neither way may queue a
    // record.
    InternalOnlineLogger::Log("y", {"SAVE_FILE"}, Level::INFO, "");
    stepFor(1500);
    // Looks at requests of every kind, so even the question to the switch must not have been sent.
    EXPECT_TRUE(service->requests().empty());
    EXPECT_EQ(InternalOnlineLogger::Instance()->UnsentCount(), 0u);
    // The marker is a real file and would silence the sender in later tests too if it stayed.
    std::filesystem::remove(marker);
}

TEST_F(OnlineLoggerTest, InitialisationOrder) {
    {
        OnlineLogger early;  // before InitializeInternalLogger
        EXPECT_EQ(console.count(
                      engine::LogType::Error,
                      "InternalLogger not initialized, call OnlineLogger.InitializeInternalLogger() first"),
                  1);
        EXPECT_FALSE(early.CanHandle({"SAVE_FILE"}, false));
        OnlineLogger::InitializeInternalLogger();
        // Whether a logger can handle messages is settled when it is built; initialising the
        // sender afterwards does not revive it.
        EXPECT_FALSE(early.CanHandle({"SAVE_FILE"}, false));  // never handles a message
    }
    OnlineLogger::InitializeInternalLogger();
    EXPECT_EQ(console.count(engine::LogType::Warning, "Internal logger already initialized"), 1);
    // Built after the sender exists, so it handles messages that share the SAVE_FILE tag, captured
    // ones included. ERROR alone is not enough.
    OnlineLogger late;
    EXPECT_TRUE(late.CanHandle({"X", "SAVE_FILE"}, true));
    EXPECT_FALSE(late.CanHandle({"ERROR"}, true));
}

TEST_F(OnlineLoggerTest, SaveFileMessagesTravelFromTheFrontEnd) {
    KAVOLogger::Init();
    startSender();
    ASSERT_TRUE(console.contains("Start online logging"));
    auto logger = std::make_shared<OnlineLogger>();
    KAVOLogger::RegisterLogger(logger);
    // The CRITICAL tag outranks the method called: the record arrives with level 2, not with the 3
    // of an ordinary error. The untagged message after it is filtered out, which leaves one record
    // in the post.
    KAVOLogger::LogError("settings.sav could not be written", {"SAVE_FILE", "CRITICAL"});
    KAVOLogger::Log("not for the service");
    stepUntil([&] { return posts() > 0; }, 2500);
    KAVOLogger::RemoveLogger(logger);
    // posts() counts requests, while the next line needs a received log; waiting for one makes
    // sure that index 0 exists.
    ASSERT_TRUE(service->waitForLogs(1, 2000));
    const auto doc = nlohmann::json::parse(service->receivedLogs()[0].json);
    ASSERT_EQ(doc["logs"].size(), 1u);
    EXPECT_EQ(doc["logs"][0]["message"], "settings.sav could not be written");
    EXPECT_EQ(doc["logs"][0]["level"], 2);  // CRITICAL
}

TEST_F(OnlineLoggerTest, StoredIdentityIsUsed) {
    // Must be stored before the initialisation, which takes the part after the comma as the UUID.
    engine::PreferenceStore::setString("OnlineLogger", "7,5f1c0e1e-0000-4000-8000-00000000abcd");
    OnlineLogger::InitializeInternalLogger();
    EXPECT_EQ(InternalOnlineLogger::Instance()->UUID, "5f1c0e1e-0000-4000-8000-00000000abcd");
    // Stored preferences can outlast the test, and later ones should not start with this identity.
    engine::PreferenceStore::deleteKey("OnlineLogger");
}

TEST_F(OnlineLoggerTest, NothingIsSentOnceQuittingHasStarted) {
    startSender();
    ASSERT_TRUE(console.contains("Start online logging"));
    engine::Application::notifyQuitting();
    InternalOnlineLogger::Instance()->WriteLog("late", {"SAVE_FILE"}, Level::INFO, "");
    // Checked before any further step, so the count of 0 cannot come from a send: the record was
    // refused when it was written.
    EXPECT_EQ(InternalOnlineLogger::Instance()->UnsentCount(), 0u);
    stepFor(1100);
    EXPECT_EQ(posts(), 0);
}

TEST(OnlineLoggerCryptoTest, EncryptSignAndEscape) {
    // HMAC-SHA256 test vector of RFC 4231 (key "Jefe").
    EXPECT_EQ(OnlineLoggerCrypto::Sign("what do ya want for nothing?", "SmVmZQ=="),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The key is passed as Base64 text, and one that cannot be decoded throws instead of producing
    // a signature with a wrong key.
    EXPECT_THROW(OnlineLoggerCrypto::Sign("x", "not base64!"), std::invalid_argument);

    // AES-256 in CBC mode needs a key of 32 bytes and an IV of 16, and IsValid depends on these
    // lengths.
    const OnlineLoggerCrypto crypto(OnlineLoggerCrypto::Base64Encode(std::string(32, 'k')),
                                    OnlineLoggerCrypto::Base64Encode(std::string(16, 'v')));
    ASSERT_TRUE(crypto.IsValid());
    try {
        // Wrapped in try and catch because the text of the exception is checked too, which
        // EXPECT_THROW cannot do.
        crypto.EncryptBody("");
        ADD_FAILURE() << "an empty text was encrypted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The string which needs to be encrypted can not be null.");
    }
    // One block of padding for a 16-byte text: 32 bytes of cipher text, 44 Base64 characters.
    EXPECT_EQ(crypto.EncryptBody("0123456789abcdef").size(), 44u);
    // Proper Base64, but 8 characters with one "=" give only 5 bytes, too short for key and IV.
    // The constructor does not throw; the caller has to ask IsValid.
    EXPECT_FALSE(OnlineLoggerCrypto("c2hvcnQ=", "c2hvcnQ=").IsValid());

    // A space becomes %20 and not "+", while "~", "-", "_" and "." stay as they are.
    EXPECT_EQ(OnlineLoggerCrypto::EscapeDataString("a+b/c=d~e-f_g.h i"), "a%2Bb%2Fc%3Dd~e-f_g.h%20i");
    std::string back;
    ASSERT_TRUE(OnlineLoggerCrypto::Base64Decode(OnlineLoggerCrypto::Base64Encode("\x01\xff\x7f"), back));
    EXPECT_EQ(back, "\x01\xff\x7f");
    // Three characters without padding are not a whole group of four and are refused, not
    // completed.
    EXPECT_FALSE(OnlineLoggerCrypto::Base64Decode("abc", back));
}

TEST(OnlineLoggerStackTest, FilteredStackTraceDropsLines) {
    const std::string whole = InternalOnlineLogger::GetFilteredStackTrace(0);
    // With no line break there is no separate line to drop, so the comparison of lengths would
    // fail for no useful reason.
    if (whole.find('\n') == std::string::npos) GTEST_SKIP() << "no multi-line stack on this platform";
    const std::string less = InternalOnlineLogger::GetFilteredStackTrace(1);
    EXPECT_LT(less.size(), whole.size());
    // Asking to drop far more lines than the stack has must still leave some text.
    EXPECT_EQ(InternalOnlineLogger::GetFilteredStackTrace(100000).size() > 0, true);
}

}  // namespace
