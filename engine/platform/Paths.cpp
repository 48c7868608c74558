/*
 * Works out where the program reads its assets and keeps its writable files, and holds the answers
 * in one process-wide record that has no lock. init derives the writable folders, either under a
 * data root or from the environment and xdg-user-dir, and creates them; their getters run init
 * themselves when the record is still empty. The read-only folders start from build-time values
 * and are moved separately, by locateReadOnlyFolders or the setters.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Console.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
struct Folders {
    std::string product = "kavo";
    // Empty means the user's own folders; downloadsPath picks its branch by this.
    std::string root;
    std::string assets = KAVO_ASSETS_DIR;
    std::string contents = KAVO_CONTENTS_DIR;
    std::string persistent, config, temporary, documents;
    std::string downloads;  // found on first use
};
Folders& folders() {
    static Folders f;
    return f;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// An unset or empty HOME gives /tmp; otherwise "" + "/.config" would point at the top of the file
// system.
std::string home() {
    std::string h = env("HOME");
    return h.empty() ? "/tmp" : h;
}

// A relative value is ignored, as the XDG rules ask: XDG_DATA_HOME=data gives the fallback, while
// /srv/data is used.
std::string xdg(const char* variable, const std::string& fallback) {
    std::string v = env(variable);
    return (!v.empty() && v[0] == '/') ? v : fallback;
}

/// Asks xdg-user-dir (no shell: the argument vector is fixed) for a user folder ("DOCUMENTS").
std::string xdgUserDir(const char* which) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipefd[0]);
        close(pipefd[1]);
        return {};
    }
    if (pid == 0) {
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        close(pipefd[1]);
        execlp("xdg-user-dir", "xdg-user-dir", which, static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers copied from the parent. The 127 fails
        // the status check below, so a missing tool gives an empty result.
        _exit(127);
    }
    // The parent must drop its write end, or read would never see the end of the stream and the
    // loop would hang.
    close(pipefd[1]);
    std::string out;
    std::array<char, 256> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) out.append(buf.data(), n);
    close(pipefd[0]);
    int status = 0;
    // Waiting only after the output is read to its end keeps the child from blocking on a full
    // pipe; the wait also reaps it.
    waitpid(pid, &status, 0);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty() || out[0] != '/') return {};
    // xdg-user-dir answers $HOME when no such folder is configured; the caller's default then.
    if (fs::path(out) == fs::path(home())) return {};
    return out;
}

/// The folder of the running program, empty when the platform cannot say.
fs::path programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path folder(base);
    SDL_free(base);
    return folder.lexically_normal();
}

// The product file marks a folder as an asset tree. With the error_code overload an absent or
// unreadable path gives false, not an exception.
bool holdsAssets(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "product" / "product.json", ec);
}

// A failure is only logged and init goes on, so a getter can name a folder that does not exist.
void ensure(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Console::error("Paths: cannot create " + dir + ": " + ec.message());
}
}  // namespace

void Paths::init(const std::string& productName, const std::string& dataRoot) {
    Folders& f = folders();
    f.product = productName.empty() ? "kavo" : productName;
    f.root = dataRoot;
    // The cached folder belongs to the previous root, so the next downloadsPath call must find it
    // again.
    f.downloads.clear();
    if (!dataRoot.empty()) {
        // Made absolute once, so a later change of working directory does not move the folders.
        // Root /r with product demo gives /r/data/kavo/demo as the persistent folder.
        const fs::path root = fs::absolute(dataRoot);
        f.root = root.string();
        f.persistent = (root / "data" / "kavo" / f.product).string();
        f.config = (root / "config" / "kavo" / f.product).string();
        f.temporary = (root / "tmp" / "kavo" / f.product).string();
        f.documents = (root / "Documents").string();
    } else {
        const std::string h = home();
        f.persistent = (fs::path(xdg("XDG_DATA_HOME", h + "/.local/share")) / "kavo" / f.product).string();
        f.config = (fs::path(xdg("XDG_CONFIG_HOME", h + "/.config")) / "kavo" / f.product).string();
        const std::string runtime = env("XDG_RUNTIME_DIR");
        // The user id keeps users' folders apart in the shared /tmp: id 1000 and product demo give
        // /tmp/kavo-1000/demo.
        f.temporary = runtime.empty() ? "/tmp/kavo-" + std::to_string(getuid()) + "/" + f.product
                                      : (fs::path(runtime) / "kavo" / f.product).string();
        std::string docs = xdgUserDir("DOCUMENTS");
        f.documents = docs.empty() ? h + "/Documents" : docs;
    }
    for (const std::string* dir : {&f.persistent, &f.config, &f.temporary, &f.documents}) ensure(*dir);
}

bool Paths::locateReadOnlyFolders(std::string& error) {
    const fs::path program = programFolder();
    // A program in /opt/app/bin/ gives /opt/app/share/kavo. The ".." is resolved on the text
    // alone, without following symbolic links.
    const fs::path installed =
        program.empty() ? fs::path() : (program / ".." / "share" / "kavo").lexically_normal();
    if (!installed.empty() && holdsAssets(installed)) {
        setAssetsPath(installed.string());
        setContentsPath(installed.string());
        return true;
    }
    // A program in the bin folder of the build tree it was built in reads the source assets and
    // the contents generated there; a copy anywhere else never reaches into that tree.
    std::error_code ec;
    // Compares the directories themselves, not their spelling, so a symbolic link to the bin
    // folder still matches; an error counts as no match.
    const bool inBuildTree = !program.empty() && fs::equivalent(program, KAVO_BUILD_BIN_DIR, ec);
    if (inBuildTree && holdsAssets(KAVO_ASSETS_DIR)) {
        setAssetsPath(KAVO_ASSETS_DIR);
        setContentsPath(KAVO_CONTENTS_DIR);
        return true;
    }
    error = "cannot find the assets (product/product.json): looked in " +
            (program.empty() ? std::string("(the program's folder is unknown)") : installed.string());
    if (inBuildTree)
        error += std::string(" and in the build tree's ") + KAVO_ASSETS_DIR;
    else
        error += std::string(" (the build tree's ") + KAVO_ASSETS_DIR + " is used only by the program in " +
                 KAVO_BUILD_BIN_DIR + ")";
    return false;
}

std::string Paths::assetsPath() {
    return folders().assets;
}
std::string Paths::contentsPath() {
    return folders().contents;
}
std::string Paths::persistentDataPath() {
    // Uses the current product name and no data root, so a later init with a root moves the folder
    // under callers that kept the old path.
    if (folders().persistent.empty()) init(folders().product);
    return folders().persistent;
}
std::string Paths::configPath() {
    if (folders().config.empty()) init(folders().product);
    return folders().config;
}
std::string Paths::temporaryPath() {
    if (folders().temporary.empty()) init(folders().product);
    return folders().temporary;
}
std::string Paths::documentsPath() {
    if (folders().documents.empty()) init(folders().product);
    return folders().documents;
}
std::string Paths::downloadsPath() {
    Folders& f = folders();
    if (f.persistent.empty()) init(f.product);
    // Cached because, without a data root, the lookup starts a child process.
    if (f.downloads.empty()) {
        if (!f.root.empty()) {
            f.downloads = (fs::path(f.root) / "Downloads").string();
        } else {
            const std::string dir = xdgUserDir("DOWNLOAD");
            f.downloads = dir.empty() ? home() + "/Downloads" : dir;
        }
    }
    return f.downloads;
}
const std::string& Paths::dataRoot() {
    return folders().root;
}
const std::string& Paths::productName() {
    return folders().product;
}
void Paths::setAssetsPath(const std::string& path) {
    folders().assets = path;
}
void Paths::setContentsPath(const std::string& path) {
    folders().contents = path;
}

}  // namespace engine
