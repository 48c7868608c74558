/*
 * Compares the files named in a server list with those in the persistent data folder and fetches
 * the missing or wrong-sized ones one at a time. FetchList gets the list text on a worker thread
 * and posts it back; update() then runs ProcessList, which leads to Verify and from there to
 * startDownload for each file. After the last file Verify runs again. Success and handled failures
 * alike store a result in VideoState and load the next scene. The component's own start only
 * throws, so the chain needs a separate call to FetchList.
 */
#include "kavo/net/VideoDownloader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Frames.h"
#include "kavo/net/CertHandlerManager.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Interface::Android {

namespace fs = std::filesystem;

// Static, so the result can still be read after the scene change has removed the component.
VideoDownloader::State VideoDownloader::VideoState = VideoDownloader::State::CEHCK_NOT_RUN;
static const engine::ProcessState::Registrar g_videoStateReset{
    "VideoDownloader", [] { VideoDownloader::VideoState = VideoDownloader::State::CEHCK_NOT_RUN; }};

namespace {
std::string downloadBase() {
    const auto* config = ProductConfig::getInstance();
    return config ? config->DOWNLOAD_URL_BASE : std::string();
}

std::string excerpt(const std::string& text) {
    return text.size() > 2048 ? text.substr(0, 2048) + "..." : text;
}
}  // namespace

// Destroying a joinable std::thread ends the program, so this waits until a running list request
// has finished.
VideoDownloader::~VideoDownloader() {
    if (fetcher.joinable()) fetcher.join();
}

void VideoDownloader::SafeStart() {
    throw std::runtime_error("Video download has been deprecated!");
}

std::string VideoDownloader::SavedListPath() {
    return engine::Paths::persistentDataPath() + "/list.json";
}

std::string VideoDownloader::PathOf(const std::string& name) const {
    return engine::Paths::persistentDataPath() + "/" + name;
}

// Each failure becomes an empty text, which ProcessList takes as the signal to use the saved list.
// An empty body has the same effect.
std::string VideoDownloader::GetHtmlFromUrl(const std::string& resource) {
    engine::HttpRequest request;
    request.url = resource;
    request.timeoutMs = 4000;
    KavoUtils::Data::CertHandler::CertHandlerManager::ApplyCertHandler(request);
    const engine::HttpResponse response = engine::HttpClient::send(request);
    if (!response.completed || response.status < 200 || response.status > 298) return {};
    return response.body;
}

void VideoDownloader::FetchList() {
    const std::string url = downloadBase() + "list.json";
    engine::Console::log("Fetching list from " + url);
    // Assigning over a joinable std::thread would end the program, so an earlier fetch is waited
    // for, blocking the caller meanwhile.
    if (fetcher.joinable()) fetcher.join();
    // Decided here, on the main thread; the worker only uses the copy.
    KavoUtils::Data::CertHandler::CertHandlerManager::Instance();
    // Carries a handle rather than `this`: the destructor waits for the worker, but the task it
    // posts may run later, when the component no longer exists.
    fetcher = std::thread([url, self = handle<VideoDownloader>()] {
        std::string text = GetHtmlFromUrl(url);
        // The members are written in the posted task and not in the worker, which is why ListText
        // and listFetched need no lock.
        engine::MainThread::post([self, text = std::move(text)] {
            VideoDownloader* d = self.get();
            if (!d) return;
            d->ListText = text;
            engine::Console::log("List is " + excerpt(text));
            d->listFetched = true;
        });
    });
}

void VideoDownloader::update() {
    // procesedList is set before the call and not cleared in this class, so update() processes a
    // list once per object.
    if (listFetched && !procesedList) {
        procesedList = true;
        ProcessList();
    }
    if (!downloading) return;
    // Finished files plus the bytes of the running one. With 300 bytes finished, 100 loaded and
    // 800 in total, percent is 50, bar 0.5 and the second line "50%".
    const std::int64_t current = lastFileTotal + (loader ? loader->loadedBytes() : 0);
    const double percent = totalToDownload > 0 ? static_cast<double>(current) * 100.0 / totalToDownload : 0.0;
    bar = static_cast<float>(percent / 100.0);
    statusText =
        "VIDEO_DOWNLOADING\r\n" + std::to_string(static_cast<long long>(std::nearbyint(percent))) + "%";
}

void VideoDownloader::ProcessList() {
    Video::IDownloadList* l = list.get();
    if (!l) {
        engine::Console::error("VideoDownloader: no download list is set");
        VideoState = State::COULD_NOT_VERIFY;
        JumpToNextScene();
        return;
    }
    // No text arrived, so the copy saved by an earlier run is used; without one there is nothing
    // to verify against.
    if (ListText.empty()) {
        std::ifstream saved(SavedListPath(), std::ios::binary);
        if (!saved) {
            VideoState = State::COULD_NOT_VERIFY;
            JumpToNextScene();
            engine::Console::log("Could not fetch remote list and local list doesn't exist");
            return;
        }
        std::stringstream text;
        text << saved.rdbuf();
        l->parse(text.str());
        engine::Console::log("Starting to verify using saved list");
    } else {
        std::ofstream out(SavedListPath(), std::ios::binary | std::ios::trunc);
        out << ListText;
        // A failed save is only logged, as this run parses the text it already holds in memory.
        if (!out)
            engine::Console::error("VideoDownloader: the list could not be saved to " + SavedListPath());
        l->parse(ListText);
        engine::Console::log("Starting to verify using downloaded list");
    }
    Verify();
}

// Builds the work list from nothing, because it runs both after the list is read and again after
// the last download. The second pass confirms the files on disk before FILES_VERIFIED is set.
void VideoDownloader::Verify() {
    engine::Console::log("verify");
    statusText = "VIDEO_DOWNLOAD_CHECK";
    filesToDownload.clear();
    totalToDownload = 0;
    currentDownloadIndex = 0;
    downloading = false;
    lastFileTotal = 0;
    Video::IDownloadList* l = list.get();
    const auto names = l ? l->getFileNames() : std::vector<std::string>{};
    const auto sizes = l ? l->getFileSizez() : std::vector<std::int64_t>{};
    // Names and sizes are paired by index; entries beyond the shorter of the two are ignored.
    for (std::size_t i = 0; i < names.size() && i < sizes.size(); ++i) {
        std::error_code ec;
        const auto size = fs::file_size(PathOf(names[i]), ec);
        // A missing file shows up as an error code and is queued like one of the wrong size. A
        // file listed at 500 bytes with 480 on disk adds the full 500, since it is fetched whole.
        if (ec || static_cast<std::int64_t>(size) != sizes[i]) {
            filesToDownload.push_back(names[i]);
            totalToDownload += sizes[i];
        }
    }
    if (filesToDownload.empty()) {
        VideoState = State::FILES_VERIFIED;
        engine::Console::log("Verified files");
        JumpToNextScene();
        return;
    }
    // Measured in 64 bits: a 32-bit product of block size and free blocks wraps on large disks.
    std::error_code ec;
    const auto space = fs::space(engine::Paths::persistentDataPath(), ec);
    // Strictly less: needing 800 bytes with exactly 800 free counts as NO_SPACE, and so does a
    // failed query.
    if (!ec && static_cast<std::uintmax_t>(totalToDownload) < space.available) {
        startDownload();
    } else {
        VideoState = State::NO_SPACE;
        engine::Console::log("Not enough space to download!");
        JumpToNextScene();
    }
}

// One step of the download chain: Verify calls it for the first file and fileDownloadComplete for
// each next one. Once the index passes the end, control goes back to Verify.
void VideoDownloader::startDownload() {
    engine::Console::log("start download");
    engine::Console::log(engine::Paths::persistentDataPath());
    engine::Console::log("filesToDownload.Count: " + std::to_string(filesToDownload.size()) +
                         "currentDownloadIndex: " + std::to_string(currentDownloadIndex));
    if (currentDownloadIndex < filesToDownload.size()) {
        downloading = true;
        loader = std::make_shared<KavoUtils::Data::HTTPLoader>(downloadBase() +
                                                               filesToDownload[currentDownloadIndex]);
        // Subscribed before the load starts, so its completion cannot be missed.
        subscribe(loader->LoadComplete, [this](KavoUtils::Data::HTTPLoader& target,
                                               const KavoUtils::Data::HTTPLoader::HTTPResult& result) {
            fileDownloadComplete(target, result);
        });
        startRoutine(loader->load());
        return;
    }
    downloading = false;
    Verify();
}

void VideoDownloader::fileDownloadComplete(KavoUtils::Data::HTTPLoader&,
                                           const KavoUtils::Data::HTTPLoader::HTTPResult& result) {
    // The file is identified by currentDownloadIndex and not by the loader passed in, which holds
    // only while one download runs at a time.
    const std::string name = filesToDownload[currentDownloadIndex];
    const std::string path = PathOf(name);
    bool ok = result.error.empty();
    // A file that does not arrive at its listed size would be fetched again on every pass.
    Video::IDownloadList* l = list.get();
    if (ok && l) {
        const auto names = l->getFileNames();
        const auto sizes = l->getFileSizez();
        for (std::size_t i = 0; i < names.size() && i < sizes.size(); ++i)
            if (names[i] == name && sizes[i] != static_cast<std::int64_t>(result.bytes.size())) ok = false;
    }
    if (ok) {
        // Written beside the target first, so a failed write never leaves half a movie under its name.
        const std::string part = path + ".part";
        {
            // The inner scope closes the stream, and so flushes it, before the rename.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(result.bytes.data()),
                      static_cast<std::streamsize>(result.bytes.size()));
            ok = static_cast<bool>(out);
        }
        std::error_code ec;
        // Replaces an existing file of that name, such as one Verify found with the wrong size.
        if (ok) fs::rename(part, path, ec);
        if (!ok || ec) {
            ok = false;
            fs::remove(part, ec);
        }
    }
    // One failure ends the pass without trying the remaining files. Files already renamed into
    // place stay, and a later Verify skips those that match the list.
    if (!ok) {
        downloading = false;
        VideoState = State::ERROR;
        engine::Console::log("Error during download, skipping.");
        JumpToNextScene();
        return;
    }
    engine::Console::log("Finished download for:" + name);
    // Total and index have to advance before startDownload, which picks the next file by the index
    // and replaces the loader whose bytes update() adds.
    lastFileTotal += static_cast<std::int64_t>(result.bytes.size());
    ++currentDownloadIndex;
    startDownload();
}

void VideoDownloader::JumpToNextScene() {
    engine::Console::log("Loading Interface");
    engine::SceneManager::loadScene("Interface");
}

}  // namespace KavoUtils::Interface::Android
