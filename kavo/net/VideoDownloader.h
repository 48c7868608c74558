#pragma once
// The retired video downloader: on start it reports that video download is deprecated and does
// nothing else. Its download steps are kept for products that fetch their chapter videos from
// the download server's "list.json" into the persistent data folder.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/net/HTTPLoader.h"
#include "kavo/net/IDownloadList.h"

namespace KavoUtils::Interface::Android {

class VideoDownloader : public engine::Component {
public:
    enum class State {
        CEHCK_NOT_RUN = 0,     // no check has run (initial, and permanent while retired)
        FILES_VERIFIED = 1,    // every listed file is present with its size
        NO_SPACE = 2,          // not enough free space for the missing files
        ERROR = 3,             // a download failed
        COULD_NOT_VERIFY = 4,  // no list could be fetched and none was saved
    };
    static State VideoState;

    VideoDownloader() = default;
    VideoDownloader(const VideoDownloader&) = delete;
    ~VideoDownloader() override;

    // Scene values
    engine::Handle<Video::IDownloadList> list;

    // Progress, read by whatever shows it
    /// The label of the current step ("VIDEO_DOWNLOAD_CHECK", "VIDEO_DOWNLOADING"), with the
    /// percentage on a second line while downloading.
    std::string statusText;
    /// 0..1 while downloading.
    float bar = 0;

    std::vector<std::string> filesToDownload;
    std::int64_t totalToDownload = 0;
    std::size_t currentDownloadIndex = 0;
    bool downloading = false;
    std::int64_t lastFileTotal = 0;
    std::shared_ptr<KavoUtils::Data::HTTPLoader> loader;
    std::string ListText;
    bool listFetched = false;
    bool procesedList = false;

    /// Reports "Video download has been deprecated!" as an error (it is thrown) and does nothing else.
    void SafeStart();
    /// Fetches the list on a worker thread; the result is processed on a later frame.
    void FetchList();
    /// A GET with a 4000 ms timeout: the body for a status from 200 to 298, else "". Blocking.
    static std::string GetHtmlFromUrl(const std::string& resource);
    void ProcessList();
    void Verify();
    void startDownload();
    void fileDownloadComplete(KavoUtils::Data::HTTPLoader& target, const KavoUtils::Data::HTTPLoader::HTTPResult& result);
    /// Loads the main interface "Interface" directly, without the Navigator.
    void JumpToNextScene();

    /// The saved list: persistent data folder + "/list.json".
    static std::string SavedListPath();

protected:
    void start() override { SafeStart(); }
    void update() override;

private:
    std::string PathOf(const std::string& name) const;
    std::thread fetcher;
};

}  // namespace KavoUtils::Interface::Android
