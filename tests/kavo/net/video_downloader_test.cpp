// The video list readers and the retired downloader's steps against the local download server.

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "kavo/net/VideoDownloader.h"
#include "kavo/net/net_fixture.h"

namespace {

namespace fs = std::filesystem;
using KavoUtils::Interface::Android::VideoDownloader;
using KavoUtils::Interface::Video::Bopsik4VideoList;
using KavoUtils::Interface::Video::GenericDownloadList;
using State = VideoDownloader::State;

// Tests the readers that turn a JSON list into matching vectors of names and sizes, and the
// downloader that compares such a list with the files on disk and fetches what differs. The
// fixture serves list and videos from a temporary folder, puts reader and downloader on one
// object, and run() steps until the static VideoState leaves its initial value. That state
// outlives the downloader, so a second run in the same test must set it back and then build new
// objects with makeDownloader().
TEST(DownloadListTest, ReadsNumberedEntriesAndRefusesUnsafeNames) {
    GenericDownloadList list;
    list.parse(R"({"file0":{"name":"a.mp4","size":"12"},"file2":{"name":"c.mp4","size":"3"}})");
    EXPECT_EQ(list.getFileNames(), std::vector<std::string>{"a.mp4"});
    EXPECT_EQ(list.getFileSizez(), std::vector<std::int64_t>{12});

    Bopsik4VideoList video;
    std::string json = R"({"file0":{"name":"ok.mp4","size":"9000000000"},)"
                       R"("file1":{"name":"","size":"1"},"file2":{"name":"/etc/passwd","size":"1"},)"
                       R"("file3":{"name":"../up.mp4","size":"1"},"file4":{"name":"a/b.mp4","size":"1"},)"
                       R"("file5":{"name":"a\\b.mp4","size":"1"},"file6":{"name":"..","size":"1"},)"
                       R"("file7":{"name":"x\u0000y","size":"1"},"file8":{"name":"n.mp4","size":"-4"},)"
                       R"("file9":{"name":"m.mp4","size":"12abc"},"file10":{"name":"last.mp4","size":77}})";
    video.parse(json);
    // A bad entry is skipped without ending the list, so file10 is still read after nine refused
    // ones. Refused are names that are empty, contain a slash, backslash or null character, or are
    // "..", and sizes that are negative or have trailing letters. A size may be a string or a
    // number, and 9000000000 needs 64 bits.
    EXPECT_EQ(video.getFileNames(), (std::vector<std::string>{"ok.mp4", "last.mp4"}));
    EXPECT_EQ(video.getFileSizez(), (std::vector<std::int64_t>{9000000000LL, 77}));

    for (const char* garbage : {"", "not json", "[1,2]", "{\"file0\":", "\x01\x02"}) {
        // The same reader is used again, so each failed parse must also drop the entries of the
        // one before.
        video.parse(garbage);
        EXPECT_TRUE(video.getFileNames().empty()) << garbage;
    }
}

class VideoDownloaderTest : public kavotest::NetTest {
protected:
    void configureService(publisher::ServiceConfig& sc) override {
        // Runs during NetTest::SetUp, so the folder exists before the service starts.
        fs::create_directories(content.path());
        sc.contentDir = content.str();
    }
    void SetUp() override {
        NetTest::SetUp();
        // An empty scene under the name the downloader moves to at the end of a run.
        engine::SceneManager::registerScene("Interface", [](engine::Scene&) {});
        makeDownloader();
    }
    /// A downloader (and product configuration) in the active scene; the move to the main
    /// interface at the end of a run destroys both.
    void makeDownloader() {
        // On the first call this finds the configuration made by NetTest::SetUp. After a run that
        // one may be gone, and a bare replacement is made that has only the download address set.
        config = KavoUtils::Interface::ProductConfig::getInstance();
        if (!config)
            config =
                &engine::Object::create("ProductConfig")->addComponent<KavoUtils::Interface::ProductConfig>();
        config->DOWNLOAD_URL_BASE = service->httpsUrl("/videos/");
        auto* o = engine::Object::create("downloader");
        list = &o->addComponent<GenericDownloadList>();
        downloader = &o->addComponent<VideoDownloader>();
        // The downloader reaches its list through a handle to the interface, so other list readers
        // could take this one's place.
        downloader->list = list->handle<KavoUtils::Interface::Video::IDownloadList>();
    }
    void serve(const std::string& name, const std::string& bytes) {
        // Opening the stream truncates the file, so serving "list.json" again replaces the earlier
        // list.
        std::ofstream(content.path() / name, std::ios::binary) << bytes;
    }
    // Puts a file where the downloader stores its own, as if left over from an earlier run.
    void have(const std::string& name, const std::string& bytes) {
        std::ofstream(engine::Paths::persistentDataPath() + "/" + name, std::ios::binary) << bytes;
    }
    State run() {
        // Called directly, because merely starting the component fetches nothing. If no end state
        // is reached within 8 s, the initial value is returned.
        downloader->FetchList();
        stepUntil([] { return VideoDownloader::VideoState != State::CEHCK_NOT_RUN; }, 8000);
        return VideoDownloader::VideoState;
    }

    kavotest::TempDir content;
    GenericDownloadList* list = nullptr;
    VideoDownloader* downloader = nullptr;
};

TEST_F(VideoDownloaderTest, StartingReportsTheRetirementAndChangesNothing) {
    // FetchList is not called here, so these frames show what the component does on its own.
    runtime->stepFrames(3);
    EXPECT_TRUE(console.contains("Video download has been deprecated!"));
    EXPECT_EQ(VideoDownloader::VideoState, State::CEHCK_NOT_RUN);
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(VideoDownloaderTest, DownloadsMissingAndWrongSizedFilesOnly) {
    serve("list.json", R"({"file0":{"name":"a.mp4","size":"5"},"file1":{"name":"b.mp4","size":"3"},)"
                       R"("file2":{"name":"c.mp4","size":"4"}})");
    serve("a.mp4", "AAAAA");
    serve("b.mp4", "BBB");
    serve("c.mp4", "CCCC");
    have("b.mp4", "old");        // right length: kept
    have("c.mp4", "too long!");  // wrong length: fetched again
    // Only lengths are compared: "old" has the 3 bytes listed for b.mp4 and stays, whatever its
    // content, while "too long!" has 9 bytes where c.mp4 lists 4.
    EXPECT_EQ(run(), State::FILES_VERIFIED);
    EXPECT_EQ(service->requestCount("/videos/a.mp4"), 1);
    EXPECT_EQ(service->requestCount("/videos/b.mp4"), 0);
    EXPECT_EQ(service->requestCount("/videos/c.mp4"), 1);
    std::ifstream c(engine::Paths::persistentDataPath() + "/c.mp4");
    // Reads the whole file back, to show that nothing of the longer old content is left at its
    // end.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(c), {}), "CCCC");
    EXPECT_TRUE(fs::exists(VideoDownloader::SavedListPath()));
    EXPECT_TRUE(console.contains("Starting to verify using downloaded list"));
    EXPECT_TRUE(console.contains("Finished download for:a.mp4"));
}

TEST_F(VideoDownloaderTest, FailuresEndInAState) {
    // A file that does not arrive at its listed size is an error, not an endless re-download.
    serve("list.json", R"({"file0":{"name":"a.mp4","size":"50"}})");
    serve("a.mp4", "short");
    // The server delivers 5 bytes where the list promises 50, and the short file must not stay on
    // disk.
    EXPECT_EQ(run(), State::ERROR);
    EXPECT_TRUE(console.contains("Error during download, skipping."));
    EXPECT_FALSE(fs::exists(engine::Paths::persistentDataPath() + "/a.mp4"));

    // A listed file the server lacks.
    VideoDownloader::VideoState = State::CEHCK_NOT_RUN;
    // With the state set back, run() cannot return at once on the old result. The frames give the
    // finished run time to leave its scene before new objects are made.
    runtime->stepFrames(2);
    makeDownloader();
    serve("list.json", R"({"file0":{"name":"missing.mp4","size":"5"}})");
    EXPECT_EQ(run(), State::ERROR);
}

TEST_F(VideoDownloaderTest, WithoutAListTheSavedOneIsUsed) {
    service->setReply("/videos/list.json", {publisher::Behaviour::Status, 500, "down"});
    // A missing list is kept apart from a failed download: there is nothing to compare with, so
    // the state is not ERROR.
    EXPECT_EQ(run(), State::COULD_NOT_VERIFY);
    EXPECT_TRUE(console.contains("Could not fetch remote list and local list doesn't exist"));

    VideoDownloader::VideoState = State::CEHCK_NOT_RUN;
    // The failing reply for the remote list stays in force, so the second run can succeed only
    // through this file. It lists k.mp4 with 2 bytes, which "kk" matches, so no video has to be
    // fetched.
    std::ofstream(VideoDownloader::SavedListPath()) << R"({"file0":{"name":"k.mp4","size":"2"}})";
    have("k.mp4", "kk");
    runtime->stepFrames(2);
    makeDownloader();
    EXPECT_EQ(run(), State::FILES_VERIFIED);
    EXPECT_TRUE(console.contains("Starting to verify using saved list"));
}

}  // namespace
