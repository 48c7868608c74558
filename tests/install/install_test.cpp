// `cmake --install` of this build into a temporary DESTDIR, and the installed program run from
// there as a desktop would start it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/Headless.h"

namespace fs = std::filesystem;
using kavotest::ProcessResult;
using kavotest::TempDir;

namespace {

/// Runs a shell command line; its standard output and error together.
ProcessResult shell(const std::string& command) {
    ProcessResult run;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) run.output.append(buf.data(), n);
    const int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

bool haveTool(const std::string& name) {
    return shell("command -v " + name + " >/dev/null").exitCode == 0;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// This build installed under DESTDIR=<temp>/stage with the prefix /usr, then moved to
/// <temp>/moved: the program must find everything from where it lies now.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path stage = tmp.path() / "stage";
        const ProcessResult install = shell("DESTDIR=" + quoted(stage) + " " + quoted(KAVO_CMAKE_COMMAND) +
                                            " --install " + quoted(KAVO_BUILD_DIR) + " --prefix /usr");
        ASSERT_EQ(install.exitCode, 0) << install.output;
        fs::rename(stage / "usr", prefix);
    }

    enum class BuildTree { Visible, Hidden };

    /// Runs `command` from a working folder of its own, with the installed bin first on PATH.
    /// Hidden: in a mount namespace where empty folders cover the source and the build tree, so
    /// nothing can be read through them (where the system allows no namespace, it says so and
    /// runs with them in place).
    ProcessResult runInstalled(const std::string& command, BuildTree tree) {
        fs::create_directories(tmp.path() / "elsewhere");
        const fs::path script = tmp.path() / "run.sh";
        std::ofstream out(script);
        const bool hide =
            tree == BuildTree::Hidden && shell("unshare --mount --map-root-user true").exitCode == 0;
        if (tree == BuildTree::Hidden && !hide)
            std::printf("unshare is not allowed here: the build tree stays in place for this run\n");
        if (hide) {
            out << "mount -t tmpfs tmpfs " << quoted(KAVO_BUILD_DIR) << " && mount -t tmpfs tmpfs "
                << quoted(KAVO_SOURCE_DIR) << " || exit 97\n"
                << "[ ! -e " << quoted(fs::path(KAVO_BUILD_DIR) / "CMakeCache.txt") << " ] || exit 97\n";
        }
        out << "cd " << quoted(tmp.path() / "elsewhere") << " && PATH=" << quoted(prefix / "bin")
            << ":\"$PATH\" exec timeout 60 " << command << "\n";
        out.close();
        return shell((hide ? "unshare --mount --map-root-user sh " : "sh ") + quoted(script));
    }

    TempDir tmp;
    const fs::path prefix = tmp.path() / "moved";
};

TEST_F(InstallTest, MenuEntryStartsTheInstalledProgramToTheMainMenu) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/kavo/product/product.json"));
    EXPECT_FALSE(fs::exists(prefix / "bin/kavo-publisher-service"))
        << "a developer tool, in its own component";

    // The menu entry's own command line, played to the menu by a script, with the first run's
    // intro movie read from the installed contents.
    const std::string entry = readFile(prefix / "share/applications/kavo.desktop");
    std::smatch exec;
    ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\nExec=([^\n]*)\n"))) << entry;
    const fs::path script = tmp.path() / "menu.txt";
    std::ofstream(script) << "expect-scene Interface 10\n"
                             "expect-scene VideoPlayer 10\n"
                             "wait 1\n"
                             "click SkipButton\n"
                             "expect-scene Interface 10\n"
                             "wait 1\n"
                             "screenshot menu.png\n";
    const ProcessResult run = runInstalled(exec[1].str() + " --headless --log-stdout --data-root " +
                                               quoted(tmp.path() / "data") + " --script " + quoted(script),
                                           BuildTree::Hidden);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string installed = (prefix / "share/kavo").string();
    EXPECT_NE(run.output.find("Assets: " + installed + ", contents: " + installed), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("VideoPlayer: playing"), std::string::npos) << run.output;

    auto image = kavotest::readPng((tmp.path() / "elsewhere/menu.png").string());
    ASSERT_FALSE(image.empty()) << "the screenshot is written to the working folder";
    EXPECT_EQ(image.rgb(40, 300), 0x87ceebu) << "the sky of the menu";
    EXPECT_EQ(image.rgb(220, 417), 0xe63946u) << "the first chapter's button, drawn from the installed art";
    EXPECT_EQ(image.rgb(640, 700), 0x6abf4bu) << "the ground";

    const ProcessResult service =
        shell("DESTDIR=" + quoted(tmp.path() / "tools") + " " + quoted(KAVO_CMAKE_COMMAND) + " --install " +
              quoted(KAVO_BUILD_DIR) + " --prefix /usr --component publisher-service");
    ASSERT_EQ(service.exitCode, 0) << service.output;
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "tools/usr/bin/kavo-publisher-service"));
}

// The build tree is still in its place: an installed program that fell back on it would start.
TEST_F(InstallTest, WithoutItsAssetsTheProgramNamesWhereItLookedAndExits1) {
    fs::remove_all(prefix / "share/kavo");
    const ProcessResult run =
        runInstalled("kavo --headless --data-root " + quoted(tmp.path() / "data"), BuildTree::Visible);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("kavo: cannot find the assets (product/product.json): looked in " +
                              (prefix / "share/kavo").string()),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("VERSION:"), std::string::npos) << "nothing started: " << run.output;

    // --product names the product file, not the art it needs: still the same clear stop.
    const ProcessResult withProduct =
        runInstalled("kavo --headless --data-root " + quoted(tmp.path() / "data") + " --product " +
                         quoted(fs::path(KAVO_SOURCE_DIR) / "assets/product/product.json"),
                     BuildTree::Visible);
    EXPECT_EQ(withProduct.exitCode, 1) << withProduct.output;
    EXPECT_NE(withProduct.output.find("cannot find the assets"), std::string::npos) << withProduct.output;
}

TEST_F(InstallTest, DesktopFilesPassTheirValidators) {
    for (const char* size :
         {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps/kavo.png")) << size;
    }
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/kavo.svg"));

    // Every option of --help is in the manual page, which man reads without a warning.
    if (haveTool("man")) {
        const ProcessResult page =
            shell("MANWIDTH=200 man --warnings -l " + quoted(prefix / "share/man/man6/kavo.6.gz"));
        EXPECT_EQ(page.exitCode, 0) << page.output;
        EXPECT_EQ(page.output.find("warning"), std::string::npos) << page.output;
        const ProcessResult help = shell(quoted(prefix / "bin/kavo") + " --help");
        std::istringstream lines(help.output);
        int options = 0;
        for (std::string line; std::getline(lines, line);) {
            std::smatch option;
            if (!std::regex_match(line, option, std::regex("  (--[a-z-]+).*"))) continue;
            ++options;
            EXPECT_NE(page.output.find(option[1].str()), std::string::npos) << option[1];
        }
        EXPECT_GT(options, 5) << help.output;
    } else {
        std::printf("man is missing: the manual page is not read (scripts/setup.sh installs it)\n");
    }

    int validated = 0;
    struct Validator {
        std::string tool, command;
        fs::path file;
    };
    for (const Validator& v : {Validator{"desktop-file-validate", "desktop-file-validate",
                                         prefix / "share/applications/kavo.desktop"},
                               Validator{"appstreamcli", "appstreamcli validate --no-net",
                                         prefix / "share/metainfo/kavo.metainfo.xml"}}) {
        SCOPED_TRACE(v.tool);
        ASSERT_TRUE(fs::is_regular_file(v.file));
        if (!haveTool(v.tool)) {
            std::printf("%s is missing: %s is not validated (scripts/setup.sh installs it)\n", v.tool.c_str(),
                        v.file.filename().c_str());
            continue;
        }
        const ProcessResult r = shell(v.command + " " + quoted(v.file));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        ++validated;
    }
    if (validated == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

}  // namespace
