/*
 * Makes short-lived TLS certificates by running the openssl tool as a child process. At the
 * bottom, a program is forked and its input and output are exchanged over two pipes; a thin
 * wrapper turns a non-zero exit into an error text, and the two makers put together the argument
 * lists. The steps hand data on through files, so each openssl call needs those written by the
 * call before it. The test accessors make both sets on first use, in a folder named after the
 * process, and then return references to the same sets.
 */
#include "Certificates.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace publisher {

namespace fs = std::filesystem;

// A program that cannot be executed shows up as 127, the child's own exit code. -1 means no
// arguments, a failed pipe or fork, or a child ended by a signal.
int runProgram(const std::vector<std::string>& args, std::string& output, const std::string& input) {
    output.clear();
    if (args.empty()) return -1;
    int out[2], in[2];
    if (pipe(out) != 0) return -1;
    if (pipe(in) != 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    std::vector<char*> argv;
    // execvp wants non-const pointers but does not change the text. They point into args, which
    // outlives their use, and the list must end with a null pointer.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
        return -1;
    }
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // The child must drop its copy of the input's write end, or it would never see the end of
        // its own standard input.
        for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
        execvp(argv[0], argv.data());
        // _exit skips exit handlers and static destructors, which belong to the parent; one of
        // them here removes the test certificate folder.
        _exit(127);
    }
    // If the parent kept this write end open, reading the output would never reach its end.
    close(out[1]);
    close(in[0]);
    // Feed the input and read the output together so neither pipe can fill up and block.
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    int inFd = in[1];
    // With nothing to send, closing at once lets a child that reads its input see the end
    // immediately.
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // poll promises room for some bytes, not for all. A blocking write of a large input could
        // stall here while the child waits for its output to be read.
        fcntl(inFd, F_SETFL, fcntl(inFd, F_GETFL) | O_NONBLOCK);
    }
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (poll(fds, inFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (inFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // When the child no longer reads, this fails instead of killing the process, because
            // SIGPIPE is ignored. The rest of the input is then dropped, and reading goes on.
            const ssize_t n = write(inFd, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 || written == input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
        // A hang-up can come with output still in the pipe, so it also leads to a read; the loop
        // ends when read returns 0.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            output.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Still open if the child closed its output before taking all the input.
    if (inFd >= 0) close(inFd);
    close(out[0]);
    int status = 0;
    // Collects the child so that no zombie remains, and tries again when a signal interrupts the
    // wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// The first argument is the openssl subcommand and is named in the error, so args must not be
// empty.
bool openssl(const std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> full{"openssl"};
    full.insert(full.end(), args.begin(), args.end());
    std::string output;
    const int code = runProgram(full, output);
    if (code == 0) return true;
    error = "openssl " + args.front() + " failed (" + std::to_string(code) + "): " + output;
    return false;
}

bool writeFile(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream f(path);
    f << text;
    if (!f) error = "cannot write " + path.string();
    return static_cast<bool>(f);
}

const char* kServerExtensions =
    "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
    "basicConstraints=critical,CA:FALSE\n"
    "keyUsage=critical,digitalSignature,keyEncipherment\n"
    "extendedKeyUsage=serverAuth\n";

// -nodes leaves the private key unencrypted, so openssl does not stop to ask for a passphrase.
std::vector<std::string> ecKey() { return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"}; }
}  // namespace

bool makeCertificates(const std::string& dirText, Certificates& out, std::string& error) {
    const fs::path dir(dirText);
    std::error_code ec;
    // The result is not examined: if the folder cannot be made, the first openssl call fails to
    // write there and reports it.
    fs::create_directories(dir, ec);
    const std::string caKey = (dir / "ca.key").string(), ca = (dir / "ca.pem").string();
    const std::string key = (dir / "server.key").string(), csr = (dir / "server.csr").string();
    const std::string cert = (dir / "server.pem").string(), ext = (dir / "server.ext").string();

    std::vector<std::string> caArgs{"req", "-x509"};
    for (auto& a : ecKey()) caArgs.push_back(a);
    for (const char* a : {"-keyout", caKey.c_str(), "-out", ca.c_str(), "-days", "3", "-subj", "/CN=KAVO Local Test CA",
                          "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
        caArgs.emplace_back(a);
    if (!openssl(caArgs, error)) return false;

    std::vector<std::string> reqArgs{"req"};
    for (auto& a : ecKey()) reqArgs.push_back(a);
    for (const char* a : {"-keyout", key.c_str(), "-out", csr.c_str(), "-subj", "/CN=127.0.0.1"}) reqArgs.emplace_back(a);
    if (!openssl(reqArgs, error)) return false;
    // Signing a request does not take over its extensions by default, so they are passed in a
    // file, which must exist before the next call.
    if (!writeFile(ext, kServerExtensions, error)) return false;
    if (!openssl({"x509", "-req", "-in", csr, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out", cert, "-days", "3",
                  "-extfile", ext},
                 error))
        return false;
    // Assigned only after all steps have succeeded; on failure the caller's value is unchanged.
    out = {ca, cert, key};
    return true;
}

bool makeUntrustedCertificate(const std::string& dirText, Certificates& out, std::string& error) {
    const fs::path dir(dirText);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // These names differ from those in makeCertificates, so both sets can live in one folder, as
    // they do for the tests.
    const std::string key = (dir / "untrusted.key").string(), cert = (dir / "untrusted.pem").string();
    std::vector<std::string> args{"req", "-x509"};
    for (auto& a : ecKey()) args.push_back(a);
    for (const char* a : {"-keyout", key.c_str(), "-out", cert.c_str(), "-days", "3", "-subj", "/CN=127.0.0.1", "-addext",
                          "subjectAltName=IP:127.0.0.1,DNS:localhost"})
        args.emplace_back(a);
    if (!openssl(args, error)) return false;
    out = {"", cert, key};
    return true;
}

namespace {
struct TestPki {
    fs::path dir;
    Certificates trusted, untrusted;
    TestPki() {
        dir = fs::temp_directory_path() / ("kavo-test-pki-" + std::to_string(getpid()));
        std::string error;
        // The second set is made only if the first succeeded, so the error text belongs to the
        // step that failed.
        if (!makeCertificates(dir.string(), trusted, error) || !makeUntrustedCertificate(dir.string(), untrusted, error))
            throw std::runtime_error("test certificates: " + error);
    }
    ~TestPki() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
TestPki& testPki() {
    // A function-local static is built on the first call, even when threads race for it. If the
    // constructor throws, the next call tries again.
    static TestPki pki;
    return pki;
}
}  // namespace

const Certificates& testCertificates() { return testPki().trusted; }
const Certificates& untrustedTestCertificates() { return testPki().untrusted; }

}  // namespace publisher
