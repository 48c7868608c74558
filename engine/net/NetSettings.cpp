/*
 * Holds the process-wide choice of an extra CA file and derives from it one PEM text that joins
 * the system's authorities with the added ones. The text is built on first use and kept, as is the
 * temporary file holding it, until setCaFile() discards both. One mutex guards all of this state.
 */
#include "engine/net/NetSettings.h"

#include <openssl/x509.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Console.h"

namespace engine {

namespace {
std::mutex g_lock;
std::string g_caFile;
// The system's authorities with those of the CA file added, built once per CA file.
std::string g_trustedPem;
bool g_trustedBuilt = false;
std::string g_bundleFile;

// Leaves `out` untouched when the file cannot be opened; an empty file counts as read.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

// Built under g_lock.
const std::string& trustedPemLocked() {
    if (g_trustedBuilt) return g_trustedPem;
    // Set before reading, so an unreadable file is logged once per setCaFile() and not on every
    // request.
    g_trustedBuilt = true;
    std::string system, added;
    const std::string systemFile = NetSettings::systemCaFile();
    if (!readText(systemFile, system))
        Console::warning("NetSettings: the system's certificate authorities (" + systemFile +
                         ") cannot be read");
    if (!readText(g_caFile, added))
        Console::error("NetSettings: the CA file " + g_caFile + " cannot be read; it adds no authority");
    g_trustedPem = system;
    // Without this newline, a system file lacking a final one would run its END line into the next
    // BEGIN line.
    if (!g_trustedPem.empty() && g_trustedPem.back() != '\n') g_trustedPem += '\n';
    g_trustedPem += added;
    return g_trustedPem;
}
}  // namespace

void NetSettings::setCaFile(const std::string& path) {
    std::lock_guard lock(g_lock);
    g_caFile = path;
    g_trustedPem.clear();
    g_trustedBuilt = false;
    // A path handed out earlier stops existing here.
    if (!g_bundleFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(g_bundleFile, ec);
        g_bundleFile.clear();
    }
}

std::string NetSettings::caFile() {
    std::lock_guard lock(g_lock);
    return g_caFile;
}

std::string NetSettings::systemCaFile() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(X509_get_default_cert_file_env()); env && *env) return env;
    return X509_get_default_cert_file();
}

std::string NetSettings::trustedCaPem() {
    std::lock_guard lock(g_lock);
    if (g_caFile.empty()) return "";
    return trustedPemLocked();
}

std::string NetSettings::trustedCaBundleFile() {
    std::lock_guard lock(g_lock);
    if (g_caFile.empty()) return "";
    if (!g_bundleFile.empty()) return g_bundleFile;
    // The reference is only valid under g_lock, since setCaFile() clears the string.
    const std::string& pem = trustedPemLocked();
    std::error_code ec;
    const auto path =
        std::filesystem::temp_directory_path(ec) / ("kavo-trusted-ca-" + std::to_string(::getpid()) + ".pem");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << pem;
    if (!out) {
        Console::error("NetSettings: cannot write the trusted authorities to " + path.string());
        // Falls back to the added authorities alone; g_bundleFile stays empty, so the next call
        // tries to write again.
        return g_caFile;
    }
    g_bundleFile = path.string();
    return g_bundleFile;
}

}  // namespace engine
