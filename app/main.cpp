// kavo: the application. Parses the command line and runs the first scene.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "kavo/app/Launch.h"

int main(int argc, char** argv) {
    using namespace KavoUtils::Interface;
    LaunchOptions options;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "kavo: %s\n\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kavo %s\n", KAVO_VERSION);
        return 0;
    }
    // Installed, the assets are in ../share/kavo; in the build tree, where it was built.
    if (!engine::Paths::locateReadOnlyFolders(error)) {
        std::fprintf(stderr, "kavo: %s\n", error.c_str());
        return 1;
    }
    return runApplication(options);
}
