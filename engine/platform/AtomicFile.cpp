#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string reason(const std::string& path, const char* what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

// Hidden, so a kill in the middle of a write leaves no visible clutter in the user's documents.
std::string temporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".tmp.";
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool AtomicFile::write(const std::string& path, std::string_view contents, std::string& error) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpl = (folder / (temporaryPrefix(target) + "XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');

    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = reason(path, "cannot create a temporary file");
        return false;
    }
    const std::string tmp(name.data());
    auto fail = [&](const char* what) {
        error = reason(path, what);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!writeAll(fd, contents)) return fail("cannot write");
    // The data must be on disk before the rename makes it the file, or a power cut could leave
    // a renamed but empty file.
    if (::fsync(fd) != 0) return fail("cannot sync");
    if (::close(fd) != 0) {
        error = reason(path, "cannot close");
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = reason(path, "cannot replace the file");
        ::unlink(tmp.c_str());
        return false;
    }
    // Persist the rename itself; a failure here leaves a complete file either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AtomicFile::read(const std::string& path, std::string& contents, std::string& error,
                      std::size_t maxBytes) {
    // Non-blocking, so that a named pipe put in the file's place cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = reason(path, "cannot open");
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = reason(path, "cannot read its type");
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    char more[4096];
    for (;;) {
        // Reads past the size seen above too, so a file that grows meanwhile is still bounded.
        char* into = have < text.size() ? text.data() + have : more;
        const std::size_t room = have < text.size() ? text.size() - have : sizeof more;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reason(path, "cannot read");
            return false;
        }
        if (n == 0) break;
        if (into == more) text.append(more, static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) {
            error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    text.resize(have);
    contents = std::move(text);
    return true;
}

void AtomicFile::removeStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace engine
