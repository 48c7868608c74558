#pragma once
// The command line and the application's run: options, the first scene, the main loop.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KavoUtils::Interface {

struct LaunchOptions {
    bool headless = false;
    bool window = false;
    bool fullscreen = false;
    bool logStdout = false;
    bool help = false;
    bool version = false;
    /// Start in the list of every scene instead of the normal start-up.
    bool debugScenes = false;
    std::string dataRoot;
    std::string productFile;
    std::string script;
    std::string publisherUrl;
    std::string caFile;
    std::string lang = "ro";
    std::string scene;
    /// The window's renderer: "auto" (software where OpenGL would be rasterised in software),
    /// "software" or "opengl".
    std::string renderer = "auto";
    /// Start on this chapter's screen (from 1) after the minimum of start-up; 0 for the normal start.
    int chapter = 0;
    /// Write the frames drawn as a stream of PPM pictures to this file (or named pipe).
    std::string record;
    int recordFps = 25;
    /// Record only while this scene is shown, from the first time it is.
    std::string recordScene;
    /// Seconds of game time to record (0: until the app quits or the scene is left).
    double recordSeconds = 0;
    std::optional<std::uint64_t> seed;
    /// Every argument as given, for the debugging switches ("disable_ssl", "disable_connectivity").
    std::vector<std::string> arguments;
};

/// Parses the arguments (argv[0] excluded). False with `error` set for an unknown option, a
/// missing or bad value.
bool parseCommandLine(const std::vector<std::string>& args, LaunchOptions& options, std::string& error);
std::string usage();

/// The options of this run (the defaults before `runApplication`).
const LaunchOptions& launchOptions();

/// Starts the engine, the first scene (or `scene`) and the loop; returns the exit code.
int runApplication(const LaunchOptions& options);

}  // namespace KavoUtils::Interface
