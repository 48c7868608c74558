#include "engine/runtime/Runtime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoading.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlDraw.h"
#include "engine/runtime/Frames.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
Uint32 g_wakeEvent = 0;
volatile std::sig_atomic_t g_signalled = 0;
volatile std::sig_atomic_t g_showRequested = 0;

void pushWake() {
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
}

// Ctrl+C and SIGTERM end the loop cleanly; the wake event gets a sleeping loop to notice.
void onQuitSignal(int) {
    g_signalled = 1;
    pushWake();
}

// A second start of the app on the same data folder asks this one to show its window.
void onShowSignal(int) {
    g_showRequested = 1;
    pushWake();
}

Key keyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_KP_0:
            return Key::Keypad0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// Whether this machine may have a GPU for OpenGL: without a GPU device Mesa rasterises OpenGL
// in software, which costs several times what SDL's own software renderer does for our frames
// (and loads a compiler's worth of libraries).
bool mayHaveGpu() {
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string(soft) != "0")
        return false;
    std::error_code ec;
    for (const char* dir : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(dir, ec)) return true;
#if defined(__linux__)
    return false;
#else
    return true;  // elsewhere a window system without a GPU is rare; the renderer's name tells
#endif
}

// The OpenGL renderer's own name ("llvmpipe (LLVM 15.0.7, 256 bits)", "Mesa Intel(R) ..."),
// "" when it is not OpenGL.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool isSoftwareRasteriser(const std::string& glName) {
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "lavapipe"})
        if (glName.find(soft) != std::string::npos) return true;
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererChoice choice) {
    SDL_Renderer* r = nullptr;
    if (choice == RendererChoice::Accelerated || (choice == RendererChoice::Auto && mayHaveGpu())) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string glName = glRendererName(r);
        if (r && choice == RendererChoice::Auto && isSoftwareRasteriser(glName)) {
            Console::log("Runtime: OpenGL is rasterised in software here (" + glName +
                         "); drawing with the software renderer");
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r) {
        // The software renderer draws into the window's surface; SDL would otherwise show that
        // surface through an OpenGL texture wherever OpenGL claims to be accelerated (a software
        // rasteriser included), paying for OpenGL after all. The window system's own shared
        // memory image is the cheap way there.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return r;
}

// Whether an event waits in the queue. SDL's own end-of-poll marker is not one: a wait returns
// early for it, right after the frame's events were polled.
bool eventPending() {
    constexpr Uint32 kPollSentinel = 0x7F00;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, kPollSentinel - 1) > 0 ||
           SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, kPollSentinel + 1, SDL_LASTEVENT) > 0;
}

// Sleeps until `deadline` (Time::realtimeSinceStartup) or an event (input, a posted result),
// whichever comes first. A wait that returns early for no event waits on, so a frame rate that
// the display does not pace (no vsync) is still kept.
void waitForEventUntil(double deadline) {
    for (;;) {
        const double left = deadline - Time::realtimeSinceStartup();
        if (left <= 0 || eventPending()) return;
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(left * 1000))));
    }
}

}  // namespace

bool parseRendererChoice(const std::string& name, RendererChoice& choice) {
    if (name == "auto")
        choice = RendererChoice::Auto;
    else if (name == "software")
        choice = RendererChoice::Software;
    else if (name == "opengl")
        choice = RendererChoice::Accelerated;
    else
        return false;
    return true;
}

struct Runtime::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    double fixedAccumulator = 0;
    bool vsync = false;
    std::chrono::steady_clock::time_point paceStart = std::chrono::steady_clock::now();
    long pacedFrames = 0;
    // The picture on screen, so a frame that would look the same is neither drawn nor presented.
    std::uint64_t shownPicture = 0;
    bool pictureShown = false;  // false: the next frame is drawn whatever it shows
    bool presented = false;     // the last step presented a frame (and waited for vsync)
    // The software renderer draws into the window's own surface, which keeps its picture between
    // frames: only what changed is drawn and handed to the window system.
    bool retained = false;
    std::vector<RenderSystem::PixelRect> changed;
    std::vector<SDL_Rect> updateRects;
    // Presents back to back in one second: a renderer whose vsync lets far more through than the
    // display's rate does not pace the loop, and the loop paces itself from then on.
    double presentSecond = 0;
    int presentsInSecond = 0;
    std::unique_ptr<FrameRecorder> recorder;
    std::vector<std::uint8_t> picture;  // the recorded frame's pixels
};

Runtime* Runtime::current() {
    return g_current;
}

std::string Runtime::rendererName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return {};
    return info.name;
}

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>()) {
    if (g_current) Console::error("Runtime: a second runtime was created while one exists");
    g_current = this;
    if (config_.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Touches reach the engine as touches, which drive the mouse themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Console::error(std::string("Runtime: SDL could not start: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    g_wakeEvent = SDL_RegisterEvents(1);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction show {};
    show.sa_handler = onShowSignal;
    sigemptyset(&show.sa_mask);
    sigaction(SIGUSR1, &show, nullptr);
    MainThread::setWakeFunction(&pushWake);
    Display::setSize(config_.width, config_.height);

    if (config_.headless) {
        impl_->surface =
            SDL_CreateRGBSurfaceWithFormat(0, config_.width, config_.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        impl_->window = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, config_.width, config_.height, flags);
        if (impl_->window) {
            impl_->renderer = createWindowRenderer(impl_->window, config_.renderer);
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
            Display::setSize(w, h);
            SDL_RendererInfo info{};
            // The software renderer reports vsync but cannot wait for the display on every
            // window system (X11 presents at once): the loop paces it itself.
            if (impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0)
                impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                               (info.flags & SDL_RENDERER_SOFTWARE) == 0;
            if (impl_->renderer)
                Console::log("Runtime: the window is drawn by the " + rendererName() + " renderer");
            impl_->retained = impl_->renderer && rendererName() == "software";
        }
    }
    if (!impl_->renderer) Console::error(std::string("Runtime: no renderer: ") + SDL_GetError());
    // Images are kept in the format of what they are drawn into: the headless surface's, or a
    // software-drawn window's own (GPU renderers take any).
    sdl::setTextureFormat(SDL_PIXELFORMAT_RGBA32);
    sdl::setTargetFormat(impl_->surface ? impl_->surface->format->format : 0);
    if (impl_->window && rendererName() == "software") {
        sdl::setTargetFormat(SDL_GetWindowPixelFormat(impl_->window));
        // The window's layout of the colour channels, with the alpha images need.
        switch (SDL_GetWindowPixelFormat(impl_->window)) {
            case SDL_PIXELFORMAT_XRGB8888:
            case SDL_PIXELFORMAT_ARGB8888:
                sdl::setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
                break;
            case SDL_PIXELFORMAT_XBGR8888:
            case SDL_PIXELFORMAT_ABGR8888:
                sdl::setTextureFormat(SDL_PIXELFORMAT_ABGR8888);
                break;
            case SDL_PIXELFORMAT_RGBX8888:
            case SDL_PIXELFORMAT_RGBA8888:
                sdl::setTextureFormat(SDL_PIXELFORMAT_RGBA8888);
                break;
            case SDL_PIXELFORMAT_BGRX8888:
            case SDL_PIXELFORMAT_BGRA8888:
                sdl::setTextureFormat(SDL_PIXELFORMAT_BGRA8888);
                break;
            default:
                break;
        }
    }
    RenderSystem::attach(impl_->renderer);
    if (!config_.recording.path.empty()) impl_->recorder = std::make_unique<FrameRecorder>(config_.recording);
    Time::reset();
    lastFrameTime_ = Time::realtimeSinceStartup();
}

Runtime::~Runtime() {
    SceneManager::reset();
    FrameHooks::clear();
    Input::reset();
    SortingLayers::reset();
    MainThread::drain();
    MainThread::setWakeFunction(nullptr);
    RenderSystem::attach(nullptr);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (g_current == this) g_current = nullptr;
    Time::reset();
}

void Runtime::step() {
    // Frame time: fixed when headless, measured (and capped, so a stall does not jump the game) otherwise.
    float dt = config_.fixedDeltaTime;
    const double now = Time::realtimeSinceStartup();
    if (!config_.headless) {
        // A frame after an idle sleep counts the whole sleep, so timed calls and waits fall due
        // on time; otherwise a stall is capped, so the game does not jump.
        const double elapsed = now - lastFrameTime_;
        dt = static_cast<float>(wokeFromIdle_ ? elapsed : std::min(0.1, elapsed));
        wokeFromIdle_ = false;
    }
    lastFrameTime_ = now;
    Time::beginFrame(dt);
    Frames::clear();
    if (g_signalled) quit(0);
    if (g_showRequested) {
        g_showRequested = 0;
        Console::log("Runtime: another start of the app asked for this window");
        if (impl_->window) {
            SDL_RestoreWindow(impl_->window);
            SDL_RaiseWindow(impl_->window);
        }
    }

    if (config_.headless) {
        // Headless there is no window, but Ctrl+C and SIGTERM still arrive as a quit event.
        SDL_PumpEvents();
        if (SDL_HasEvent(SDL_QUIT)) quit(0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    } else {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit(0);
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat) Input::injectKey(keyFromScancode(e.key.keysym.scancode), true);
                    break;
                case SDL_KEYUP:
                    Input::injectKey(keyFromScancode(e.key.keysym.scancode), false);
                    break;
                case SDL_MOUSEMOTION:
                    Input::injectMousePosition(
                        {static_cast<float>(e.motion.x), static_cast<float>(Display::height() - e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                                  : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                        : 2;
                    Input::injectMousePosition(
                        {static_cast<float>(e.button.x), static_cast<float>(Display::height() - e.button.y)});
                    Input::injectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_TEXTINPUT:
                    Input::injectText(e.text.text);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                      : TouchPhase::Moved;
                    Input::injectTouch(
                        static_cast<int>(e.tfinger.fingerId), phase,
                        {e.tfinger.x * Display::width(), (1 - e.tfinger.y) * Display::height()});
                    break;
                }
                case SDL_WINDOWEVENT:
                    // Shown, exposed, resized, restored: the window wants its picture again.
                    impl_->pictureShown = false;
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && impl_->renderer) {
                        int w = 0, h = 0;
                        SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
                        Display::setSize(w, h);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    Input::beginFrame();
    MainThread::drain();

    World& world = World::get();
    impl_->fixedAccumulator += Time::deltaTime();
    for (int steps = 0; impl_->fixedAccumulator >= Time::fixedDeltaTime && steps < 8; ++steps) {
        impl_->fixedAccumulator -= Time::fixedDeltaTime;
        FrameHooks::run(FramePhase::FixedStep);
        world.fixedUpdateAll();
    }
    if (impl_->fixedAccumulator > Time::fixedDeltaTime) impl_->fixedAccumulator = 0;

    world.startPending();
    FrameHooks::run(FramePhase::BeforeUpdate);
    world.updateAll();
    world.runTimedCalls();
    world.resumeRoutines(false);
    FrameHooks::run(FramePhase::AfterUpdate);
    world.lateUpdateAll();
    FrameHooks::run(FramePhase::AfterLateUpdate);

    impl_->presented = false;
    if (!config_.headless && impl_->renderer && impl_->retained) {
        FrameHooks::run(FramePhase::BeforeRender);
        if (!impl_->pictureShown) RenderSystem::redrawAll();
        if (RenderSystem::drawChanges(impl_->changed)) {
            presentChanged();
            impl_->presented = true;
        }
        impl_->pictureShown = true;
    } else if (!config_.headless && impl_->renderer) {
        FrameHooks::run(FramePhase::BeforeRender);
        bool changing = false;
        const std::uint64_t picture = RenderSystem::pictureHash(changing);
        if (changing || !impl_->pictureShown || picture != impl_->shownPicture) {
            drawAndPresent();
            impl_->shownPicture = picture;
            impl_->pictureShown = !changing;
            impl_->presented = true;
        }
    }

    if (impl_->recorder) record();

    world.resumeRoutines(true);
    FrameHooks::run(FramePhase::EndOfFrame);
    world.sweepDestroyed();
    SceneLoading::applyPending();
}

void Runtime::render() {
    if (!impl_->renderer) return;
    FrameHooks::run(FramePhase::BeforeRender);
    drawAndPresent();
    impl_->pictureShown = false;
}

void Runtime::drawAndPresent() {
    RenderSystem::drawFrame();
    if (!config_.headless) SDL_RenderPresent(impl_->renderer);
    ++framesDrawn_;
}

void Runtime::record() {
    FrameRecorder& recorder = *impl_->recorder;
    if (recorder.done()) return;
    Frames::keepAwake();  // a recording loop never sleeps
    const int copies = recorder.due(Time::unscaledTime(), SceneManager::activeSceneName());
    if (copies > 0 && impl_->renderer) {
        // Headless nothing else draws; in a window the frame is drawn again, not presented.
        RenderSystem::drawFrame();
        const int w = Display::width(), h = Display::height();
        impl_->picture.resize(static_cast<std::size_t>(w) * h * 3);
        if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, impl_->picture.data(),
                                 w * 3) == 0)
            recorder.write(impl_->picture.data(), w, h, copies);
        else
            Console::error(std::string("Runtime: a recorded frame could not be read: ") + SDL_GetError());
    }
    if (recorder.done()) quit(recorder.failed() ? 1 : 0);
}

void Runtime::presentChanged() {
    auto& rects = impl_->updateRects;
    rects.clear();
    for (const RenderSystem::PixelRect& c : impl_->changed) rects.push_back({c.x, c.y, c.w, c.h});
    // The drawing is queued in the renderer: carried out into the window's surface, then only
    // the changed rectangles are copied to the screen.
    SDL_RenderFlush(impl_->renderer);
    if (SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(), static_cast<int>(rects.size())) != 0) {
        Console::warning(std::string("Runtime: could not show the changed parts of the frame: ") +
                         SDL_GetError());
        SDL_RenderPresent(impl_->renderer);
    }
    ++framesDrawn_;
}

void Runtime::stepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) step();
}

void Runtime::stepSeconds(float s) {
    const double end = Time::unscaledTime() + s;
    while (Time::unscaledTime() < end - 1e-6 && !quitRequested_) step();
}

int Runtime::run() {
    while (!quitRequested_) {
        step();
        if (quitRequested_) break;
        if (config_.headless) {
            // A recording follows game time: while it records, the loop runs as fast as it draws.
            if (!config_.paced || (impl_->recorder && impl_->recorder->recording())) continue;
            // Keep game time in step with the wall clock: movies and sounds play in real time.
            ++impl_->pacedFrames;
            const auto target =
                impl_->paceStart +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(impl_->pacedFrames * config_.fixedDeltaTime));
            const auto now = std::chrono::steady_clock::now();
            if (target > now)
                std::this_thread::sleep_for(target - now);
            else if (now - target > std::chrono::milliseconds(250))
                impl_->paceStart =
                    now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(impl_->pacedFrames * config_.fixedDeltaTime));
            continue;
        }
        World& world = World::get();
        if (Frames::awake() || world.wantsFrames() || SceneLoading::pending() || Input::anyKey()) {
            // Something moves: the next frame at the display's rate. Without vsync (or when the
            // picture stayed the same and nothing was presented), wait out the rest of the frame
            // (but wake for input).
            if (impl_->vsync && impl_->presented) {
                const double now = Time::realtimeSinceStartup();
                if (now - impl_->presentSecond >= 1.0) {
                    SDL_DisplayMode mode{};
                    const int refresh = impl_->window && SDL_GetWindowDisplayMode(impl_->window, &mode) == 0
                                            ? mode.refresh_rate
                                            : 0;
                    if (impl_->presentsInSecond > std::max(refresh, config_.maxFps) * 3 / 2) {
                        impl_->vsync = false;
                        Console::log("Runtime: the renderer's vsync does not wait for the display (" +
                                     std::to_string(impl_->presentsInSecond) +
                                     " frames in a second); the loop paces itself");
                    }
                    impl_->presentSecond = now;
                    impl_->presentsInSecond = 0;
                }
                ++impl_->presentsInSecond;
            }
            if (!impl_->vsync || !impl_->presented)
                waitForEventUntil(lastFrameTime_ + 1.0 / std::max(1, config_.maxFps));
            continue;
        }
        // Nothing moves: sleep until input, a posted result, or the next timed call or wait.
        const double due = std::min(world.nextDueRealtime(), Frames::nextWake());
        if (std::isinf(due))
            SDL_WaitEvent(nullptr);
        else
            waitForEventUntil(due);
        wokeFromIdle_ = true;
    }
    // However the loop ended (a closed window, a signal, a script), files get their chance to close.
    Application::notifyQuitting();
    return exitCode_;
}

void Runtime::quit(int exitCode) {
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
    if (g_wakeEvent) pushWake();
}

bool Runtime::screenshot(const std::string& path) {
    if (!impl_->renderer) {
        Console::error("Runtime: screenshot " + path + " failed: no renderer");
        return false;
    }
    render();
    const int w = Display::width(), h = Display::height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Console::error("Runtime: screenshot " + path + " failed: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
