#pragma once
// The product's configuration: names, save-file names, addresses and keys, read from the
// product file into the one ProductConfig component of the first scene.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kavo/product/CapitolList.h"

namespace engine {
class AudioMixerGroup;
}
namespace KavoUtils::Sound {
class SoundManager;
}

namespace KavoUtils::Interface {

enum class VersionDisplayAlignment { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

class ProductConfig : public engine::Component {
public:
    std::string PRODUCT_NAME = "UNDEFINED";
    std::string PACKAGE_NAME = "UNDEFINED";
    std::string PRODUCT_ID = "UNDEFINED";
    std::string VERSION_STRING = "UNDEFINED";
    std::string SAVEFILE_FOLDER_NAME = "UNDEFINED";
    std::string SETTINGS_FILE_NAME = "UNDEFINED";
    std::string STREAMING_URL_BASE = "UNDEFINED";
    std::string DOWNLOAD_URL_BASE = "UNDEFINED";
    std::string CRASH_REPORTING_UUID = "UNDEFINED";
    std::string UPDATER_PACKAGE_SUFFIX = "UNDEFINED";
    bool showVersionText = true;
    /// Whether start-up asks the publisher for a newer version (and offers to download it) before
    /// the logo. Off unless the product file turns it on: a product ships without the request.
    bool checkForUpdatesAtStartup = false;
    /// Whether quitting, the settings and pages outside the app ask for a button held by a grown-up.
    /// On unless the product file turns it off.
    bool grownUpGate = true;
    VersionDisplayAlignment versionDisplayAlignment = VersionDisplayAlignment::BottomRight;
    /// Secrets of the product (save-file key, online-log keys); never logged.
    std::map<std::string, std::string> keys;
    /// The publisher's service addresses by name ("WEB_SITE", "API_BASE", ...).
    std::map<std::string, std::string> publisher;
    /// Output group handed to the sound manager.
    std::shared_ptr<engine::AudioMixerGroup> defaultAudioMixer;
    /// The product's chapters, each its actions in play order.
    std::vector<InterfacePlayList::CapitolList> chapters;
    /// Each chapter's title in Romanian ("title") and in English ("title_en"); "" when not given.
    std::vector<std::string> chapterTitles;
    std::vector<std::string> chapterTitlesEn;
    /// The title of chapter `index` (from 0) in `language` ("ro" or "en"); "" when there is none.
    std::string chapterTitle(std::size_t index, const std::string& language) const;
    /// The game each game scene runs, by scene name ("cap1game1" -> "connect").
    std::map<std::string, std::string> games;
    /// Scene names the "games" map names more than once (the last kind named is kept).
    std::vector<std::string> repeatedGameScenes;
    /// The folder of the movies of each language ("ro" -> "movies/ro"), inside the contents folder.
    /// Empty for a product that names none: its movies sit in the contents folder itself.
    std::map<std::string, std::string> movieFolders;
    /// The folder of the movies in `language`, relative to the contents folder: the product's
    /// Romanian folder for a language it names none for, "" when it names no folders at all.
    std::string movieFolder(const std::string& language) const;
    /// Whether `folder` may hold the movies: relative, inside the contents folder (no "..", no
    /// root), of plain names separated by '/'.
    static bool isContentsFolder(const std::string& folder);
    /// Number of chapters the product file lists.
    std::size_t chapterCount = 0;

    /// The live configuration (the most recently created component), or null.
    static ProductConfig* getInstance();
    bool isDebugConfig() const { return _isDebugConfig; }
    void setDebugConfig(bool debug) { _isDebugConfig = debug; }

    /// The update package's suffix without surrounding blanks; none when it is unset, blank or
    /// "undefined" in any case.
    std::optional<std::string> GetUpdatePackageSuffix() const;
    static std::optional<std::string> GetUpdatePackageSuffix(const std::optional<std::string>& suffix);
    /// Re-applies the saved volumes to a newly made sound manager.
    void SoundManagerCreated(const std::shared_ptr<Sound::SoundManager>& sManager);

    /// A key by name; empty (with an error logged naming only the key) when the product lacks it.
    std::string key(const std::string& name) const;
    /// A publisher address by name; empty with an error logged when missing.
    std::string publisherAddress(const std::string& name) const;

    /// A name that may become part of a path: letters, digits, blanks, '_', '.' and '-' only, not
    /// "." and without "..". PRODUCT_NAME, SAVEFILE_FOLDER_NAME, SETTINGS_FILE_NAME, the update
    /// package suffix and every action target must be one.
    static bool isPlainName(const std::string& name);
    static constexpr const char* PLAIN_NAME_RULE =
        "(letters, digits, blanks, '_', '.' and '-', without \"..\")";

    /// Reads the product file at `path` (a regular file of at most a few MB) into this component.
    /// On failure returns false and sets `error` to a message naming the file, the field and the
    /// problem; the component is left unchanged.
    bool loadFromFile(const std::string& path, std::string& error);
    /// The parsed JSON text of the product file (used by modules that keep their own sections).
    const std::string& sourcePath() const { return sourcePath_; }

protected:
    void awake() override;
    void onDestroy() override;

public:
    /// Also when freed without its destroy hook (a runtime torn down), the sound manager's event
    /// must not keep calling it.
    ~ProductConfig() override;

    /// What takes the chapters when a configuration wakes: the play list (ActionList) sets
    /// itself here, so the configuration, which every layer reads, knows nothing of it.
    using ChapterRegistrar = void (*)(const std::vector<InterfacePlayList::CapitolList>& chapters);
    static ChapterRegistrar chapterRegistrar;

private:
    bool _isDebugConfig = false;
    std::string sourcePath_;
    engine::EventId soundManagerSubscription_ = 0;
};

}  // namespace KavoUtils::Interface
