// The version check and the update download with the system's download tool.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "kavo/net/CurlHelper.h"
#include "kavo/net/VersionCheck.h"
#include "kavo/net/net_fixture.h"

namespace {

namespace fs = std::filesystem;
using KavoUtils::Data::CurlHelper;
using KavoUtils::Data::VersionNumber;
using KavoUtils::Data::Curl::CurlState;
using KavoUtils::Interface::Standalone::VersionCheck;
using KavoUtils::Interface::Standalone::VersionCheckState;
using publisher::Behaviour;

// Tests the two halves of an update: VersionCheck asks the local service for the offered version,
// and CurlHelper fetches a package by running the external curl tool. Both advance while frames
// are stepped, so check() and download() start the work and then step until an end event arrives
// or the helper is no longer busy. Packages are served from a temporary folder. The last two tests
// need no service, as they cover reading the tool's progress output and locating the tool.
class Host : public engine::Component {};

class UpdateTest : public kavotest::NetTest {
protected:
    // Called from within NetTest::SetUp; content is a member, so its folder is already known when
    // the service is built.
    void configureService(publisher::ServiceConfig& sc) override { sc.contentDir = content.str(); }
    void SetUp() override {
        NetTest::SetUp();
        host = &engine::Object::create("host")->addComponent<Host>();
    }
    // Runs one whole check. End events are collected in a vector so that a second one would be
    // noticed, and NOT_CHECKED is returned if none came. The running version must be parseable,
    // because the parse result is dereferenced directly.
    VersionCheckState check(const char* running, float timeout = 3.f) {
        VersionCheck vc(*VersionNumber::Parse(running));
        std::vector<VersionCheckState> ends;
        vc.VersionCheckComplete.add([&](VersionCheckState s) { ends.push_back(s); });
        vc.DoCheckVersion(*host, timeout);
        // The shared state changes inside DoCheckVersion, before any frame is stepped.
        EXPECT_EQ(VersionCheck::State(), VersionCheckState::CHECKING);
        // Waits 3 s longer than the check's own timeout, so that timeout is what ends a stalled
        // check: 0.5 s gives a limit of 3500 ms.
        stepUntil([&] { return !ends.empty(); }, static_cast<long>(timeout * 1000) + 3000);
        EXPECT_EQ(ends.size(), 1u);
        // A check that ended in ERROR does not count as done.
        EXPECT_EQ(vc.IsDone(), !ends.empty() && ends[0] != VersionCheckState::ERROR);
        return ends.empty() ? VersionCheckState::NOT_CHECKED : ends[0];
    }
    CurlState download(CurlHelper& curl, const std::string& url, const std::string& target) {
        curl.Download(url, target, true);
        // After 8 s the wait is given up, and the state returned is whatever the helper has
        // reached by then.
        stepUntil([&] { return !curl.IsBusy(); }, 8000);
        return curl.State();
    }
    kavotest::TempDir content;
    Host* host = nullptr;
};

TEST_F(UpdateTest, VersionCheckStates) {
    struct Case {
        const char* name;
        const char* running;
        std::string reply;
        VersionCheckState expected;
    };
    // The raw strings break off right around the version, so reply("1.1.9") yields
    // "Version":"1.1.9" inside an otherwise fixed answer.
    auto reply = [](const char* v) {
        return std::string(R"({"Status":0,"Message":"OK","Data":{"Version":")") + v +
               R"(","URL":"https://127.0.0.1/p.tar.gz","Size":10}})";
    };
    // Parts are compared as numbers: 1.10.0 is newer than 1.2.0, although it sorts lower as text.
    // With equal leading parts the longer version wins, so 1.2.0 is newer than 1.2. An older
    // version on the server is no reason to update.
    const Case cases[] = {
        {"newer", "1.2.0", reply("1.10.0"), VersionCheckState::NEWER_ON_SERVER},
        {"same", "1.2.0", reply("1.2.0"), VersionCheckState::OK},
        {"older", "1.2.0", reply("1.1.9"), VersionCheckState::OK},
        {"a part more", "1.2", reply("1.2.0"), VersionCheckState::NEWER_ON_SERVER},
        {"UNKNOWN", "1.2.0", reply("UNKNOWN"), VersionCheckState::ERROR},
        {"malformed", "1.2.0", "{\"Status\":0,", VersionCheckState::ERROR},
        {"error status", "1.2.0", R"({"Status":1,"Message":"no","Data":null})", VersionCheckState::ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->setVersionReply(c.reply);
        // Cleared for each case, since the checks below look for messages that an earlier case may
        // have logged.
        console.clear();
        EXPECT_EQ(check(c.running), c.expected);
        // The state is static and still holds the result after the VersionCheck inside check() is
        // gone.
        EXPECT_EQ(VersionCheck::State(), c.expected);
        EXPECT_EQ(console.contains("[UPDATE]Invalid response from server!"),
                  c.expected == VersionCheckState::ERROR);
        if (c.expected != VersionCheckState::ERROR) {
            EXPECT_TRUE(console.contains(std::string("[UPDATE]Current version: ") + c.running));
        }
    }
}

TEST_F(UpdateTest, VersionCheckTimesOutAndNullAnswer) {
    // The stalled answer leaves the 0.5 s timeout as the only way for the check to end.
    service->setReply("/api/Products/Version/" + config->PACKAGE_NAME, {Behaviour::Stall});
    EXPECT_EQ(check("0.1.0", 0.5f), VersionCheckState::ERROR);
    EXPECT_EQ(VersionCheck::LastResponse().Message, "Unknown error");

    VersionCheck vc(*VersionNumber::Parse("1.0"));
    int raised = 0;
    // The comparison adds 1 for an ERROR and 0 for any other state, so raised counts error events
    // only.
    vc.VersionCheckComplete.add([&](VersionCheckState s) { raised += s == VersionCheckState::ERROR; });
    // Hands in the null answer directly, without a request, to reach the branch with its own
    // message.
    vc.VersionRecived(nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(vc.IsDone());
    EXPECT_EQ(console.count(engine::LogType::Error, "[UPDATE]Unexpected null response from server!"), 1);
    EXPECT_EQ(VersionCheck::LastResponse().Message, "Unexpected null response from server!");
}

TEST_F(UpdateTest, DownloadToolFetchesThePackage) {
    const std::string package(300 * 1024, 'p');
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool asks for it.
    std::ofstream(content.path() / "kavo_linux.tar.gz", std::ios::binary) << package;
    CurlHelper curl;
    // Without a tool on the machine the test stops here, not at a download failure that would be
    // harder to read.
    ASSERT_FALSE(CurlHelper::CurlBin.empty());
    ASSERT_EQ(CurlHelper::CurlBin[0], '/');
    int progress = 0;
    // Keeps the highest reading, so the check for 100 does not depend on which reading comes last.
    curl.Progress.add([&](CurlHelper&, int p) { progress = std::max(progress, p); });
    const std::string target = dataRoot.str() + "/updates/kavo_linux.tar.gz";
    EXPECT_EQ(download(curl, service->httpsUrl("/downloads/kavo_linux.tar.gz"), target),
              CurlState::COMPLETED);
    EXPECT_EQ(fs::file_size(target), package.size());
    EXPECT_TRUE(console.contains("[UPDATE]Running curl with arguments: "));
    // The package is only downloaded: it stays a plain file, never made executable or run.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The monitor object may outlast the end of the download by a few frames.
    runtime->stepFrames(3);
    EXPECT_EQ(engine::Object::find("CURL_MONITOR"), nullptr);
    // The tool's meter reached the main thread; its last reading is the whole file.
    EXPECT_EQ(progress, 100);
}

TEST_F(UpdateTest, DownloadFailuresEndInStates) {
    CurlHelper curl;
    // The test separates two kinds of failure: TOOL_ERROR when the tool ran and failed,
    // LOCAL_ERROR when the helper refused before starting it.
    const std::string target = dataRoot.str() + "/updates/p.tar.gz";
    // An HTTP error is a failure of the tool.
    EXPECT_EQ(download(curl, service->httpsUrl("/downloads/missing.tar.gz"), target), CurlState::TOOL_ERROR);

    // So is a server whose certificate nobody vouches for.
    publisher::ServiceConfig sc;
    sc.httpPort = -1;
    sc.certificates = publisher::untrustedTestCertificates();
    publisher::PublisherService untrusted(sc);
    std::string error;
    ASSERT_TRUE(untrusted.start(error)) << error;
    CurlHelper second;
    EXPECT_EQ(download(second, untrusted.httpsUrl("/downloads/p.tar.gz"), target), CurlState::TOOL_ERROR);
    // The tool broke off at the certificate, before it sent a request.
    EXPECT_TRUE(untrusted.requests().empty());

    // Addresses that are not plain https addresses never reach the tool.
    for (const std::string bad :
         {"http://127.0.0.1/p", "https://127.0.0.1/a b", "-https://127.0.0.1/p",
          "https://127.0.0.1/p\n--output=/etc/x", "file:///etc/passwd", "https://", "--help"}) {
        SCOPED_TRACE(bad);
        CurlHelper c;
        c.Download(bad, target, false);
        // Read straight after Download with no frame stepped, so the refusal has to happen inside
        // the call. A leading dash or a line break matters because the tool could take such text
        // for an option.
        EXPECT_EQ(c.State(), CurlState::LOCAL_ERROR);
    }
    EXPECT_EQ(service->requestCount("/downloads/p.tar.gz"), 0);
}

TEST_F(UpdateTest, CancelRemovesThePartialFile) {
    // Keeps the transfer open, so that Cancel() meets a tool that is still running.
    service->setReply("/downloads/slow.tar.gz", {Behaviour::NeverFinish});
    CurlHelper curl;
    const std::string target = dataRoot.str() + "/updates/slow.tar.gz";
    curl.Download(service->httpsUrl("/downloads/slow.tar.gz"), target, false);
    ASSERT_TRUE(curl.IsBusy());
    // Waits for the partial file to appear; otherwise its absence after Cancel() would prove
    // nothing.
    stepUntil([&] { return fs::exists(target); }, 3000);
    curl.Cancel();
    EXPECT_TRUE(console.contains("[UPDATE]Killing curl process"));
    // The file is gone as soon as Cancel() returns. The helper may stay busy longer, so its end is
    // awaited separately below.
    EXPECT_FALSE(fs::exists(target));
    stepUntil([&] { return !curl.IsBusy(); }, 2000);
    EXPECT_FALSE(curl.IsNormalState());
}

TEST(CurlHelperTest, ProgressLines) {
    // A line of the tool's table: the percentage is the first column, and the remaining time is
    // the last of the three time columns, not the total of 0:00:04.
    const auto twelve = CurlHelper::ParseProgressLine(
        " 45 1024k   45  460k    0     0   230k      0  0:00:04  0:00:02  0:00:02  230k");
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->percent, 45);
    EXPECT_EQ(twelve->eta, "0:00:02");
    // Dashes in the time columns leave eta empty, but the line is still a valid reading.
    const auto noEta = CurlHelper::ParseProgressLine(
        "100  300k  100  300k    0     0  9000k      0 --:--:-- --:--:-- --:--:-- 9000k");
    ASSERT_TRUE(noEta);
    EXPECT_EQ(noEta->percent, 100);
    EXPECT_FALSE(noEta->eta);
    for (const char* none :
         {"", "   ", "  % Total    % Received % Xferd  Average Speed   Time    Time     Time  Current",
          "-- 0 0", "Dload  Upload   Total   Spent    Left  Speed"})
        EXPECT_FALSE(CurlHelper::ParseProgressLine(none)) << none;
    // A first column that starts with digits but is no number still gives a result, with percent
    // at -1. A present result therefore does not promise a percentage from 0 to 100.
    EXPECT_EQ(CurlHelper::ParseProgressLine("12x 3")->percent, -1);

    // The one-line bar: hashes, then the percentage with a decimal; no time column.
    struct Bar {
        const char* line;
        int percent;
    };
    // Decimals are cut off, not rounded: 45.9 gives 45 and 0.4 gives 0. A trailing carriage return
    // does no harm.
    for (const Bar b : {Bar{"###########                                                   16.0%", 16},
                        Bar{"                                                               0.4%", 0},
                        Bar{"######################################################### 100.0%", 100},
                        Bar{"#####   45.9%\r", 45}}) {
        const auto p = CurlHelper::ParseProgressLine(b.line);
        ASSERT_TRUE(p) << b.line;
        EXPECT_TRUE(p->bar);
        EXPECT_EQ(p->percent, b.percent) << b.line;
        EXPECT_FALSE(p->eta);
    }
    // A transfer of unknown size only moves its hashes; the tool's complaints are no reading.
    for (const char* none :
         {"#=#=#", "##O#-#", "#  #  #  #", "curl: (22) The requested URL returned error: 404"})
        EXPECT_FALSE(CurlHelper::ParseProgressLine(none)) << none;

    // The remaining time at the rate so far, in the tool's own format.
    EXPECT_EQ(CurlHelper::EstimateETA(25, 10), "0:00:30");
    // Elapsed time times the share left, divided by the share done: 3600 * 50 / 50 is 3600 s. The
    // call above works out as 10 * 75 / 25, or 30 s.
    EXPECT_EQ(CurlHelper::EstimateETA(50, 3600), "1:00:00");
    EXPECT_EQ(CurlHelper::EstimateETA(100, 5), "0:00:00");
    // The plain result would be about ten billion seconds, so it is capped.
    EXPECT_EQ(CurlHelper::EstimateETA(0.001, 100000), "99:59:59") << "at most what the time column can hold";
    // With nothing transferred there is no rate to work from, hence no estimate instead of a
    // division by zero.
    EXPECT_FALSE(CurlHelper::EstimateETA(0, 5));
}

TEST(CurlHelperTest, ToolIsFoundBesideTheAppOrOnAbsolutePathsOnly) {
    kavotest::TempDir dir;
    // Writes a small script and gives its owner execute permission, so that it can pass for a real
    // tool.
    auto makeTool = [](const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "#!/bin/sh\n";
        fs::permissions(p, fs::perms::owner_all);
    };
    makeTool(dir.path() / "app" / "Tools" / "curl");
    makeTool(dir.path() / "bin" / "curl");
    makeTool(fs::current_path() / "curl");  // a planted tool in the working folder
    // The search path leads nowhere, so the result can only come from the Tools folder beside the
    // app.
    EXPECT_EQ(CurlHelper::FindTool((dir.path() / "app").string(), "/nonexistent"),
              (dir.path() / "app" / "Tools" / "curl").string());
    // The relative and empty entries come before the good one. If "." or an empty entry were taken
    // as the working folder, the planted tool would be found first.
    EXPECT_EQ(CurlHelper::FindTool("", ".:bin::" + (dir.path() / "bin").string()),
              (dir.path() / "bin" / "curl").string());
    // A relative app folder is refused as well, and an empty string means that no tool was found.
    EXPECT_EQ(CurlHelper::FindTool("relative/app", ".::relative"), "");
    // The planted file lies outside the temporary folder, so it has to be removed by hand.
    fs::remove(fs::current_path() / "curl");
}

}  // namespace
