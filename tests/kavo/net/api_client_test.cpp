// The API client and its version reply against the local service.

#include "kavo/net/APIClient.h"
#include "kavo/net/ServerVersionConverter.h"
#include "kavo/net/net_fixture.h"

namespace {

using KavoUtils::Data::VersionNumber;
using KavoUtils::Data::API::APIClient;
using KavoUtils::Data::API::APIResponse;
using KavoUtils::Data::API::APIStatus;
using KavoUtils::Data::API::Responses::ServerVersion;
using publisher::Behaviour;

// Turns the callback-based version request into a plain call: ask starts it, steps the runtime
// until the callback has run, and returns a copy of the response. Tests set the service's reply
// before calling it.
class APIClientTest : public kavotest::NetTest {
protected:
    /// Asks for the product's version and steps until the callback ran; counts callback calls.
    APIResponse<ServerVersion> ask(float timeout = 3.f, long* elapsed = nullptr) {
        APIResponse<ServerVersion> got;
        calls = 0;
        APIClient::Instance().GetAppVersion(
            config->PACKAGE_NAME,
            [&](const APIResponse<ServerVersion>& r) {
                got = r;
                ++calls;
            },
            timeout);
        // The wait is longer than the request's own timeout by 3000 ms, so the default of 3 s
        // allows 6000 ms. The client can then report its timeout itself before the wait gives up.
        const long t = stepUntil([&] { return calls > 0; }, static_cast<long>(timeout * 1000) + 3000);
        if (elapsed) *elapsed = t;
        // The extra frames would let a wrongly repeated callback raise calls above 1, and give the
        // request's host object time to go away.
        runtime->stepFrames(3);
        return got;
    }
    int calls = 0;
};

TEST_F(APIClientTest, VersionReplies) {
    // Status, data and validity are checked apart because they can differ. "UNKNOWN" is an OK
    // reply with data but no version, and "2.0" without URL and size has a version yet is not
    // valid.
    struct Case {
        const char* name;
        // A std::string, because the deeply nested reply is put together at run time.
        std::string reply;
        APIStatus status;
        bool hasData;
        const char* version;  // "" = none
        bool valid;
    };
    const Case cases[] = {
        {"newer",
         R"({"Status":0,"Message":"OK","Data":{"Version":"1.10.0","URL":"https://h/p.tar.gz","Size":1234}})",
         APIStatus::OK, true, "1.10.0", true},
        {"four parts, names in other case",
         R"({"status":0,"message":"","data":{"version":"0.1.0.7","url":"u","size":9}})", APIStatus::OK, true,
         "0.1.0.7", true},
        {"UNKNOWN",
         R"({"Status":0,"Message":"OK","Data":{"Version":"UNKNOWN","URL":"https://h/p","Size":10}})",
         APIStatus::OK, true, "", false},
        {"no URL, no size", R"({"Status":0,"Message":"OK","Data":{"Version":"2.0"}})", APIStatus::OK, true,
         "2.0", false},
        {"server error status", R"({"Status":1,"Message":"Unknown product","Data":null})", APIStatus::ERROR,
         false, "", false},
        {"malformed JSON", R"({"Status":0,"Data":{"Version":)", APIStatus::ERROR, false, "", false},
        {"not an object", R"([1,2,3])", APIStatus::ERROR, false, "", false},
        {"status out of range", R"({"Status":7,"Message":"","Data":null})", APIStatus::ERROR, false, "",
         false},
        {"data of the wrong type", R"({"Status":0,"Message":"","Data":"1.0"})", APIStatus::ERROR, false, "",
         false},
        {"size of the wrong type", R"({"Status":0,"Data":{"Version":"1.0","URL":"u","Size":"big"}})",
         APIStatus::ERROR, false, "", false},
        // Reading this "Data" back as text once recursed a level at a time, off the end of the stack.
        {"nested 100,000 levels deep",
         R"({"Status":0,"Data":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         APIStatus::ERROR, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->setVersionReply(c.reply);
        const auto r = ask();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(r.Status, c.status) << r.Message;
        // Stops the test on a mismatch, since the lines below dereference Data.
        ASSERT_EQ(r.Data.has_value(), c.hasData);
        if (c.hasData) {
            EXPECT_EQ(r.Data->Version ? r.Data->Version->ToString() : "", c.version);
            EXPECT_EQ(r.Data->IsValid(), c.valid);
        }
    }
    EXPECT_TRUE(console.contains("Checking version number for package: " + config->PACKAGE_NAME));
    // The console is not cleared between cases, so this counts over the whole loop. Six replies
    // cannot be read: malformed, not an object, status 7, data as a string, size as a string, and
    // the deep nesting. Status 1 is a readable reply that reports a failure.
    EXPECT_GE(console.count(engine::LogType::Error, "API reply could not be read"), 6);
    EXPECT_EQ(console.count(engine::LogType::Error, "the reply nests deeper than 64 levels"), 1);
    // The standalone host is gone once each request has ended.
    EXPECT_EQ(engine::Object::find("API_VERSION_CHECK"), nullptr);
}

TEST_F(APIClientTest, FailedRequestsBecomeErrorResponses) {
    struct Case {
        const char* name;
        publisher::Reply reply;
        float timeout;
        // An empty text matches any message, because find returns 0 for it; the truncated case
        // therefore rests on its status and its logged state.
        const char* message;  // part of the message
        // Empty when the transfer itself succeeds and only the parsing fails, as with the garbage
        // reply; the request-failure log lines are then not checked.
        const char* state;
    };
    const Case cases[] = {
        {"500", {Behaviour::Status, 500, "boom"}, 3.f, "500", "State: ProtocolError"},
        {"stalled past the timeout", {Behaviour::Stall}, 0.5f, "Unknown error", "State: InProgress"},
        {"never finishes", {Behaviour::NeverFinish}, 0.5f, "Unknown error", "State: InProgress"},
        {"truncated", {Behaviour::Truncated}, 3.f, "", "State: ConnectionError"},
        {"huge garbage", {Behaviour::Garbage}, 3.f, "Malformed reply", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->setReply("/api/Products/Version/" + config->PACKAGE_NAME, c.reply);
        // The counts below must be exactly 1 for this case, so lines logged by earlier cases have
        // to go first.
        console.clear();
        long elapsed = 0;
        const auto r = ask(c.timeout, &elapsed);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(r.Status, APIStatus::ERROR);
        EXPECT_NE(r.Message.find(c.message), std::string::npos) << r.Message;
        // Allows one second beyond the timeout: a stalled request with 0.5 s must end within 1500
        // ms, well before ask would stop waiting.
        EXPECT_LE(elapsed, static_cast<long>(c.timeout * 1000) + 1000);
        if (*c.state) {
            EXPECT_EQ(console.count(engine::LogType::Error, "API request failed: "), 1);
            EXPECT_EQ(console.count(engine::LogType::Error, "API response: "), 1);
            EXPECT_EQ(console.count(engine::LogType::Error, c.state), 1);
        }
    }
}

TEST_F(APIClientTest, InvalidCertificateIsRefused) {
    publisher::ServiceConfig sc;
    sc.httpPort = -1;
    sc.certificates = publisher::untrustedTestCertificates();
    publisher::PublisherService untrusted(sc);
    std::string error;
    ASSERT_TRUE(untrusted.start(error)) << error;
    // Points the client at the HTTPS address of the second service, whose certificate it has no
    // reason to accept.
    config->publisher["API_BASE"] = untrusted.httpsUrl("/api");
    const auto r = ask();
    EXPECT_EQ(r.Status, APIStatus::ERROR);
    EXPECT_FALSE(r.Message.empty());
    // The connection must be refused during the TLS handshake, before any request is sent, so the
    // service has seen none.
    EXPECT_EQ(untrusted.requests().size(), 0u);
}

TEST(VersionNumberTest, ParseAndCompare) {
    // Parts compare as numbers: 2 is below 10, although as text "1.10.0" would sort before
    // "1.2.0".
    EXPECT_LT(*VersionNumber::Parse("1.2.0"), *VersionNumber::Parse("1.10.0"));
    EXPECT_EQ(*VersionNumber::Parse("1.2.0"), *VersionNumber::Parse("1.2.0"));
    EXPECT_LT(*VersionNumber::Parse("1.2"),
              *VersionNumber::Parse("1.2.0"));  // a missing part is lower than 0
    // The first differing part decides, so 2 beats 1 however large the later parts are.
    EXPECT_GT(*VersionNumber::Parse("2"), *VersionNumber::Parse("1.99.99.99"));
    // At most four parts are accepted, each a plain non-negative number that fits its type; five
    // parts, a sign, a prefix, a suffix or an empty part make the whole text fail.
    for (const char* bad : {"", "UNKNOWN", "1..2", "1.2.3.4.5", "1.-2", "v1.2", "1.2 beta", "99999999999.1"})
        EXPECT_FALSE(VersionNumber::Parse(bad).has_value()) << bad;
    // Spaces around the number are dropped, unlike the text after the space in "1.2 beta".
    EXPECT_EQ(VersionNumber::Parse(" 0.1.0 ")->ToString(), "0.1.0");
}

TEST(ServerVersionConverterTest, WritesWhatItReads) {
    ServerVersion v;
    std::string error;
    // Must succeed before going on, because v is the reference for the comparison after the round
    // trip.
    ASSERT_TRUE(KavoUtils::Data::API::Converter::ServerVersionConverter::ReadJson(
        R"({"Version":"1.4.2","URL":"https://h/p","Size":77})", v, error));
    const std::string text = KavoUtils::Data::API::Converter::ServerVersionConverter::WriteJson(v);
    ServerVersion back;
    // Reads into a fresh object, so a field that WriteJson left out could not pass by keeping its
    // old value.
    ASSERT_TRUE(KavoUtils::Data::API::Converter::ServerVersionConverter::ReadJson(text, back, error)) << text;
    EXPECT_EQ(back.Version, v.Version);
    EXPECT_EQ(back.URL, v.URL);
    EXPECT_EQ(back.Size, 77);
}

}  // namespace
