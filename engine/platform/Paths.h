#pragma once
// Application folders. On Linux they follow XDG; `--data-root DIR` moves all of them under DIR.

#include <string>

namespace engine {

struct Paths {
    /// Sets the product's folder name and the optional data root ("" = the user's XDG folders).
    /// Creates the writable folders. Call once at start-up, before anything is saved.
    static void init(const std::string& productName, const std::string& dataRoot = "");
    /// Read-only source assets (sprites, product file, texts).
    static std::string assetsPath();
    /// Read-only package contents generated at build time (movies, songs, magazine pages).
    static std::string contentsPath();
    /// Writable data kept between runs: $XDG_DATA_HOME/kavo/<product>.
    static std::string persistentDataPath();
    /// The preference store's folder: $XDG_CONFIG_HOME/kavo/<product>.
    static std::string configPath();
    /// Temporary files: $XDG_RUNTIME_DIR/kavo/<product> or /tmp/kavo-<uid>/<product>.
    static std::string temporaryPath();
    /// The user's documents folder (xdg-user-dir DOCUMENTS, else ~/Documents).
    static std::string documentsPath();
    /// The user's downloads folder (xdg-user-dir DOWNLOAD, else ~/Downloads; DIR/Downloads with
    /// a data root). Not created here: only what downloads something makes it.
    static std::string downloadsPath();
    static const std::string& dataRoot();
    static const std::string& productName();
    /// Points the read-only folders at the running program's own assets: `../share/kavo` beside
    /// its bin folder when installed, else, for the program in the build tree's bin folder, the
    /// source assets and the contents generated there. False, with every folder looked in named in
    /// `error`, when neither holds them; the folders are then left unchanged.
    static bool locateReadOnlyFolders(std::string& error);
    /// Overrides for the read-only folders (tests, --product next to its own assets).
    static void setAssetsPath(const std::string& path);
    static void setContentsPath(const std::string& path);
};

}  // namespace engine
