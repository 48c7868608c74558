// Helpers shared by the save-file tests (the file name makes CMake build it into the folder's test).
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "DataFixture.h"

namespace kavotest {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up from becoming negative indexes: 0xC8 gives 12 and
    // 8, "c8".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string opensslDes(const std::string& key, const std::string& input, bool decrypt) {
    TempDir dir;
    const auto in = dir.path() / "in", out = dir.path() / "out";
    writeText(in, input);
    const pid_t pid = fork();
    if (pid == 0) {
        // DES lives in OpenSSL's legacy provider, and naming one provider means the default must
        // be named too. -a with -A selects Base64 on a single line.
        std::vector<std::string> args = {"openssl",   "enc",       decrypt ? "-d" : "-e",
                                         "-des-cbc",  "-provider", "legacy",
                                         "-provider", "default",   "-K",
                                         hex(key),    "-iv",       hex(key),
                                         "-a",        "-A",        "-in",
                                         in.string(), "-out",      out.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // execvp needs a null pointer at the end; the others point into args, which must stay
        // unchanged until the call.
        argv.push_back(nullptr);
        execvp("openssl", argv.data());
        // Reached when the tool could not be started; _exit skips the cleanup that belongs to the
        // parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "openssl enc failed";
    return readText(out);
}

}  // namespace kavotest
