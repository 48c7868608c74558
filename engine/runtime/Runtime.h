#pragma once
// The main loop, windowed or headless, with the engine's global state behind it.

#include <memory>
#include <string>

#include "engine/runtime/FrameRecorder.h"

namespace engine {

/// How a window's frames are drawn.
enum class RendererChoice {
    /// The GPU's renderer where there is a GPU; the software renderer where OpenGL would itself
    /// be a software rasteriser, which costs several times more for the same pixels.
    Auto,
    Software,     ///< SDL's software renderer, drawing into the window's surface
    Accelerated,  ///< SDL's GPU renderer (OpenGL), whatever rasterises it
};
/// "auto", "software", "opengl"; false for any other name.
bool parseRendererChoice(const std::string& name, RendererChoice& choice);

struct RuntimeConfig {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string title = "KAVO";
    /// Headless: seconds of game time per frame.
    float fixedDeltaTime = 1.f / 60.f;
    /// Headless: keep pace with the wall clock (movies and sounds play in real time), except
    /// while a recording takes pictures.
    bool paced = true;
    /// Windowed: frames per second when nothing limits them (vsync normally does).
    int maxFps = 60;
    /// Windowed: which renderer draws the window (headless always draws in software).
    RendererChoice renderer = RendererChoice::Auto;
    /// The frames to write as a movie's pictures (none when its path is empty). The app quits
    /// when the recording is over.
    RecordingConfig recording = {};
};

/// Owns the window (or the headless surface), the renderer and the loop. One at a time.
class Runtime {
public:
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();
    const RuntimeConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    /// Runs one frame: input, fixed steps, updates, routines, late updates, drawing, end of frame,
    /// deferred destruction and scene changes.
    void step();
    void stepFrames(int frames);
    /// Steps until at least `s` seconds of unscaled frame time have passed.
    void stepSeconds(float s);
    /// Runs until `quit()`: windowed it sleeps when nothing moves; headless it steps at the
    /// fixed delta time.
    int run();
    void quit(int exitCode = 0);
    bool quitting() const { return quitRequested_; }

    /// Draws the current frame and writes it as PNG. False (logged) when it cannot.
    bool screenshot(const std::string& path);
    /// Frames drawn so far: a sleeping loop draws none, and a frame that would show the same
    /// picture as the one on screen is not drawn again.
    long framesDrawn() const { return framesDrawn_; }
    /// The renderer drawing the window: "software", "opengl", ... ("" without one).
    std::string rendererName() const;

    struct Impl;

private:
    void render();
    void record();
    void drawAndPresent();
    void presentChanged();
    RuntimeConfig config_;
    std::unique_ptr<Impl> impl_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    long framesDrawn_ = 0;
    double lastFrameTime_ = 0;
    bool wokeFromIdle_ = false;
};

}  // namespace engine
