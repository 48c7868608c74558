/*
 * Turns the command line into LaunchOptions and runs the app from them. Parsing checks what can be
 * judged from the text alone; runApplication then checks the rest as the product, the script and
 * the scenes become known. Its steps depend on each other: the product's name gives the paths, the
 * paths give the lock file, and only the holder of the lock goes on to the logger, the runtime and
 * the first scene. A refused input ends the start with a message on standard error and a non-zero
 * exit code.
 */
#include "kavo/app/Launch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/net/NetSettings.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/ScriptDriver.h"
#include "engine/video/MediaPlayer.h"
#include "kavo/app/ShellScenes.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/net/PublisherAddresses.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/shell/FullScreenSwitch.h"

namespace KavoUtils::Interface {

namespace {
// Default values until runApplication copies its options here; launchOptions() hands out a
// reference to this one object.
LaunchOptions g_options;
// Must name the same options as the value branches in parseCommandLine. One missing here would be
// reported as unknown, and one without a branch there would have its value swallowed in silence.
bool needsValue(const std::string& opt) {
    return opt == "--data-root" || opt == "--product" || opt == "--script" || opt == "--publisher-url" ||
           opt == "--ca-file" || opt == "--seed" || opt == "--lang" || opt == "--scene" ||
           opt == "--chapter" || opt == "--renderer" || opt == "--record" || opt == "--record-fps" ||
           opt == "--record-scene" || opt == "--record-seconds";
}
}  // namespace

const LaunchOptions& launchOptions() {
    return g_options;
}

// Kept by hand: a new option needs its text here besides its branch in the parser, and the
// defaults quoted here (25 pictures, ro) have to follow those of LaunchOptions.
std::string usage() {
    return "usage: kavo [--headless] [--window|--fullscreen] [--data-root DIR] [--product FILE]\n"
           "            [--script FILE] [--log-stdout] [--publisher-url URL] [--ca-file FILE] [--seed N]\n"
           "            [--lang ro|en] [--scene NAME] [--chapter N] [--debug-scenes] [--help] [--version]\n"
           "            [--renderer auto|software|opengl]\n"
           "            [--record FILE [--record-fps N] [--record-scene NAME] [--record-seconds S]]\n"
           "            [disable_ssl] [disable_connectivity]\n"
           "\n"
           "  --headless          run without a window (dummy video, software renderer, no sound card)\n"
           "  --window            run in a window even when no display is detected\n"
           "  --fullscreen        run full screen\n"
           "  --data-root DIR     keep every file the app writes under DIR\n"
           "  --product FILE      the product file (default: the demo product)\n"
           "  --script FILE       play an automation script, then quit (exit 1 at the first failure)\n"
           "  --log-stdout        print every log message to standard output\n"
           "  --publisher-url URL the publisher's services (default: from the product file)\n"
           "  --ca-file FILE      also trust the certificate authority in FILE (a local service), beside\n"
           "                      the system's authorities\n"
           "  --seed N            seed the random generator, so games repeat\n"
           "  --lang ro|en        the language of the texts (default ro)\n"
           "  --scene NAME        start in the named scene after the minimum of start-up\n"
           "  --chapter N         start on chapter N's screen after the minimum of start-up\n"
           "  --debug-scenes      start in the list of every scene\n"
           "  --renderer NAME     how the window is drawn: auto (the default: OpenGL on a GPU, the\n"
           "                      software renderer where there is none), software or opengl\n"
           "  --record FILE       write the frames drawn as a stream of PPM pictures to FILE (a file\n"
           "                      or a named pipe), one every 1/N s of game time; headless, the run\n"
           "                      keeps to the clock until the recording starts, then goes as fast as it\n"
           "                      draws and still gives a movie at real speed; the app quits when the\n"
           "                      recording is over\n"
           "  --record-fps N      pictures a second of game time (default 25)\n"
           "  --record-scene NAME record only while NAME is shown, from the first time it is; leaving\n"
           "                      it ends the recording\n"
           "  --record-seconds S  end the recording after S seconds of game time\n"
           "  disable_ssl, disable_connectivity   debugging switches\n";
}

// Reads the arguments once from left to right, without the program's name, which would be refused
// as an unknown option. Values go into `o` as they are read, so after a false return it holds
// those before the error. An option given twice keeps its last value.
bool parseCommandLine(const std::vector<std::string>& args, LaunchOptions& o, std::string& error) {
    // The whole list is kept because disable_ssl and disable_connectivity set no field below; they
    // travel on only in these arguments, which runApplication hands to engine::CommandLine.
    o.arguments = args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (needsValue(a)) {
            // A following option is not taken as a value: "--script --headless" is an error, not a
            // script named "--headless". A single dash does pass, so "--seed -5" gets as far as
            // the seed's own check.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Steps over the value, so that the next round does not read it as an option.
            const std::string& v = args[++i];
            if (a == "--data-root")
                o.dataRoot = v;
            else if (a == "--product")
                o.productFile = v;
            else if (a == "--script")
                o.script = v;
            else if (a == "--publisher-url")
                o.publisherUrl = v;
            else if (a == "--ca-file")
                o.caFile = v;
            else if (a == "--scene")
                o.scene = v;
            else if (a == "--record")
                o.record = v;
            else if (a == "--record-scene")
                o.recordScene = v;
            else if (a == "--record-fps") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // strtol leaves `end` at the first character it could not use, so "25fps" stops at
                // the "f" and is refused. A number too large for a long comes back as the largest
                // long and fails the upper limit.
                if (!end || *end != '\0' || n < 1 || n > 120) {
                    error = "--record-fps takes a whole number from 1 to 120, not " + v;
                    return false;
                }
                o.recordFps = static_cast<int>(n);
            } else if (a == "--record-seconds") {
                char* end = nullptr;
                const double s = std::strtod(v.c_str(), &end);
                // Written as !(s > 0) because strtod also reads "nan", for which s <= 0 would be
                // false; "inf" is caught by the upper limit. Fractions such as 0.5 are accepted.
                if (!end || *end != '\0' || !(s > 0) || s > 3600) {
                    error = "--record-seconds takes a number of seconds above 0 (at most 3600), not " + v;
                    return false;
                }
                o.recordSeconds = s;
            } else if (a == "--renderer") {
                // Parsed only to check the name: the text is what is stored, and runApplication
                // parses it again for the runtime.
                engine::RendererChoice choice;
                if (!engine::parseRendererChoice(v, choice)) {
                    error = "--renderer takes auto, software or opengl, not " + v;
                    return false;
                }
                o.renderer = v;
            } else if (a == "--chapter") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // 999 is only a coarse limit, as the product is not read yet; runApplication
                // compares the number with the chapters there are.
                if (!end || *end != '\0' || n < 1 || n > 999) {
                    error = "--chapter takes a chapter number from 1, not " + v;
                    return false;
                }
                o.chapter = static_cast<int>(n);
            } else if (a == "--lang") {
                if (v != "ro" && v != "en") {
                    error = "--lang takes ro or en, not " + v;
                    return false;
                }
                o.lang = v;
            } else if (a == "--seed") {
                char* end = nullptr;
                const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615,
                // so the sign is looked for in the text itself. 0 is a seed like another.
                if (v[0] == '-' || !end || *end != '\0') {
                    error = "--seed takes a non-negative whole number, not " + v;
                    return false;
                }
                o.seed = n;
            }
        } else if (a == "--headless")
            o.headless = true;
        else if (a == "--window")
            o.window = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--log-stdout")
            o.logStdout = true;
        else if (a == "--debug-scenes")
            o.debugScenes = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "disable_ssl" || a == "disable_connectivity")
            continue;
        else {
            error = "unknown option " + a;
            return false;
        }
    }
    // The combinations are checked after the loop, so the order in which the options were typed
    // does not matter.
    if (o.debugScenes && !o.scene.empty()) {
        error = "--debug-scenes cannot be combined with --scene";
        return false;
    }
    // Accepted chapter numbers start at 1, which leaves 0 to mean that none was given.
    if (o.chapter && (o.debugScenes || !o.scene.empty())) {
        error = "--chapter cannot be combined with --scene or --debug-scenes";
        return false;
    }
    // The three are recognised by differing from their defaults: "--record-fps 30" without a file
    // is refused, while 25 equals the default.
    if (o.record.empty() && (!o.recordScene.empty() || o.recordSeconds > 0 || o.recordFps != 25)) {
        error = "--record-fps, --record-scene and --record-seconds need --record FILE";
        return false;
    }
    if (o.headless && (o.window || o.fullscreen)) {
        error = "--headless cannot be combined with --window or --fullscreen";
        return false;
    }
    return true;
}

// Returns 2 when the product, publisher address, script, chapter or scene is refused, 3 when
// another instance holds the lock, and otherwise what the runtime's run gives. The help and
// version flags are not looked at here.
int runApplication(const LaunchOptions& options) {
    // The log folder is known only once the product is read; what is reported until then is
    // kept and written to the general log file when it opens.
    Common::Logging::KAVOLogger::KeepEarlyMessages();
    // Copied before any scene is built, so that code started from here on finds the options in
    // launchOptions().
    g_options = options;
    engine::CommandLine::set(options.arguments);
    engine::Console::setOutput(options.logStdout ? engine::ConsoleOutput::Stdout
                                                 : engine::ConsoleOutput::Stderr);
    if (options.seed) engine::Random::seed(*options.seed);
    if (!options.caFile.empty()) engine::NetSettings::setCaFile(options.caFile);

    // The product is checked before anything starts, so the app never runs half-configured.
    const std::string productFile = options.productFile.empty()
                                        ? engine::Paths::assetsPath() + "/product/product.json"
                                        : options.productFile;
    // Serves the checks and the settings made in this function; the scenes are given the file's
    // path further down, not this object.
    ProductConfig probe;
    std::string error;
    if (!probe.loadFromFile(productFile, error)) {
        std::fprintf(stderr, "kavo: %s\n", error.c_str());
        return 2;
    }
    if (!options.publisherUrl.empty() &&
        !KavoUtils::Data::PublisherAddresses::Override(probe, options.publisherUrl)) {
        std::fprintf(stderr, "kavo: --publisher-url %s is not an http or https address\n",
                     options.publisherUrl.c_str());
        return 2;
    }

    // Parsed this early so that a mistake in the script ends the start before a window opens. The
    // commands wait here until the runtime exists and are then moved into the driver.
    std::vector<engine::ScriptCommand> script;
    if (!options.script.empty()) {
        registerScriptCommands();
        if (!engine::ScriptDriver::parse(options.script, script, error)) {
            std::fprintf(stderr, "kavo: %s\n", error.c_str());
            return 2;
        }
    }

    // A local copy, since the options are const and a missing display can switch it on. Both
    // display variables have to be unset for that, and --window or --fullscreen skips the test.
    bool headless = options.headless;
    if (!headless && !options.window && !options.fullscreen && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "kavo: no display found, running headless (use --window to insist on a window)\n");
        headless = true;
    }

    // Has to come before the lock file's path is built from persistentDataPath().
    engine::Paths::init(probe.PRODUCT_NAME, options.dataRoot);
    // A second instance on the same files would silently undo the first one's changes.
    int owner = 0;
    const std::string lockFile = engine::Paths::persistentDataPath() + "/kavo.lock";
    switch (engine::InstanceLock::acquire(lockFile, owner, error)) {
        case engine::InstanceLock::Result::Acquired:
            break;
        case engine::InstanceLock::Result::HeldByAnother:
            std::fprintf(stderr, "kavo: the app is already running on %s (process %d); showing its window\n",
                         engine::Paths::persistentDataPath().c_str(), owner);
            engine::InstanceLock::askToShowWindow(owner);
            return 3;
        case engine::InstanceLock::Result::Failed:
            // Nothing to guard against is better than not starting at all.
            std::fprintf(stderr, "kavo: %s; a second start is not detected\n", error.c_str());
            break;
    }
    // Before any scene is built: the start scene reads the product and the settings file, and
    // their notices belong in the log file.
    Common::Logging::KAVOLogger::Init();
    engine::Console::log("Assets: " + engine::Paths::assetsPath() +
                         ", contents: " + engine::Paths::contentsPath());
    engine::RuntimeConfig config;
    config.headless = headless;
    // On the desktop a child's app fills the screen, unless the user chose a window.
    config.fullscreen = !headless && FullScreenSwitch::startsFullScreen(options.window, options.fullscreen);
    // The result is not checked, as a name from the command line has already passed this parser.
    engine::parseRendererChoice(options.renderer, config.renderer);
    // Filled by position: file, pictures a second, scene, seconds.
    config.recording = {options.record, options.recordFps, options.recordScene, options.recordSeconds};
    config.title = probe.PRODUCT_NAME;
    engine::Runtime runtime(config);
    // A start without --scene plays the logo movie first: its player's library opens while the
    // first scene loads. Not earlier: opening it holds the dynamic loader, which the window's
    // making needs too.
    if (options.scene.empty()) engine::MediaPlayer::preloadLibrary();

    // With 5 chapters, 6 is refused and 5 accepted; 0, no chapter asked for, passes.
    if (options.chapter > static_cast<int>(probe.chapters.size())) {
        std::fprintf(stderr, "kavo: --chapter %d: the product has %zu chapters\n", options.chapter,
                     probe.chapters.size());
        return 2;
    }

    // Needed before the checks and the load below, which look scenes up by name.
    registerShellScenes(productFile);
    for (const std::string* name : {&options.scene, &options.recordScene})
        if (!name->empty() && !engine::SceneManager::hasScene(*name)) {
            // The loop holds pointers to the two option strings, so comparing addresses tells
            // which option to name, even when both hold the same text.
            std::fprintf(stderr, "kavo: %s %s: there is no such scene\n",
                         name == &options.scene ? "--scene" : "--record-scene", name->c_str());
            return 2;
        }

    // Declared after the runtime it is given, so it is destroyed before it. Stays null without a
    // script.
    std::unique_ptr<engine::ScriptDriver> driver;
    if (!options.script.empty())
        driver = std::make_unique<engine::ScriptDriver>(runtime, options.script, std::move(script));

    engine::SceneManager::loadScene(firstSceneName(options));
    if (!headless) {
        // Kept across scene loads, so the switch works in every scene and not just the first. A
        // headless run has no window to switch.
        engine::Object* screen = engine::Object::create("FULL_SCREEN_SWITCH");
        engine::Object::dontDestroyOnLoad(screen);
        screen->addComponent<FullScreenSwitch>();
    }
    // Ctrl+C and SIGTERM arrive as a quit request through the engine's event queue.
    return runtime.run();
}

}  // namespace KavoUtils::Interface
