#include "engine/video/MediaPlayer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Frames.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/MpvLibrary.h"

namespace engine {

namespace {

// mpv's SIMD paths want 64-byte aligned rows and buffers.
constexpr std::size_t kAlign = 64;

struct AlignedFree {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// A movie's decoders allocate tens of megabytes from the threads they run on, and the allocator
// keeps what they freed in those threads' arenas: handed back to the system when the movie ends,
// the process does not grow with every movie played.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Each of a movie's threads would otherwise get an allocator arena of its own, and what a
// decoder leaves behind in a dozen arenas (pages with a few live bytes) cannot be handed back:
// measured, the resting menu after five movies held 64 MiB more with an arena per thread and
// 14 MiB more with one. The decoders allocate little per frame (their buffers are pooled), so
// sharing costs no measurable time.
void limitAllocatorArenas() {
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_ARENA_MAX, 1) == 1; }();
    (void)once;
#endif
}

// mpv applies its volume on a cubic curve; ours is a plain gain, as for every other sound.
double mpvVolume(float gain) {
    return 100.0 * std::cbrt(static_cast<double>(gain));
}

}  // namespace

std::string_view mediaErrorName(MediaError error) {
    switch (error) {
        case MediaError::None:
            return "NONE";
        case MediaError::FileNotFound:
            return "FILE_NOT_FOUND";
        case MediaError::LoadFailed:
            return "LOAD_FAILED";
        case MediaError::PlayerUnavailable:
            return "PLAYER_UNAVAILABLE";
    }
    return "UNKNOWN";
}

// Everything that touches mpv. mpv's callbacks only wake the render thread or post work to the
// main thread, where all state below is read and written (the starting thread makes mpv and the
// render context before the main thread uses them; the render thread touches only the render
// context, under `renderMutex`, and `consumed`).
//
// The main thread never waits for mpv's core while a frame may be waiting to be taken: mpv's
// video output waits for each frame to be taken before it goes on, so a main thread that asked
// the core something (a property, a command) while the core waited on that output held the loop
// for mpv's 0.2 s deadlock timeout. So frames are taken on a thread of their own, commands and
// property changes are sent asynchronously, and what the player reports (duration, position,
// size, end) comes from observed properties.
struct MediaPlayer::Impl {
    struct Callbacks {
        std::weak_ptr<Impl> impl;
        std::atomic<bool> eventsPosted{false};
        std::atomic<bool> framePosted{false};
        std::mutex wakeMutex;
        std::condition_variable wake;
        bool updatePending = false;  // under wakeMutex
        bool stopping = false;       // under wakeMutex
    };

    enum : std::uint64_t { kEofReached = 1, kTimePos, kDuration, kWidth, kHeight, kDurationReply = 100 };

    Handle<MediaPlayer> owner;
    const MpvLibrary* lib = nullptr;  // held from start to shutdown
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    std::unique_ptr<Callbacks> callbacks = std::make_unique<Callbacks>();
    std::thread renderThread;
    // mpv is made and started on this thread: that takes several milliseconds, a frame's worth.
    // The main thread touches mpv and render only once `started` (set by the posted result).
    std::thread starter;
    bool opening = false;  // open asked, not closed
    bool started = false;
    // One mpv_render_* call at a time: the render thread takes frames, the main thread draws one.
    std::mutex renderMutex;
    // Frames taken from mpv so far (written under renderMutex).
    std::atomic<std::uint64_t> consumed{0};

    bool fileLoaded = false;  // FILE_LOADED seen for the current file
    bool loaded = false;      // and its duration known: ready raised
    bool eofSeen = false;
    bool playing = false;  // asked to play and not at the end
    bool finished = false;
    bool failed = false;
    bool firstFrameRaised = false;
    std::string lastError;
    MediaError lastCode = MediaError::None;
    double durationSeconds = 0, positionSeconds = 0;
    int videoWidth = 0, videoHeight = 0;  // the movie's display size

    std::unique_ptr<std::uint8_t, AlignedFree> pixels;
    std::unique_ptr<std::uint8_t, AlignedFree> spare;  // the next frame is drawn here, to compare
    int width = 0, height = 0, pitch = 0;              // of `pixels` and `spare`
    std::uint64_t pictures = 0;                        // frames drawn that differ from the one before
    int changedFirst = 0, changedLast = -1;            // the rows in which the latest picture differs
    std::uint64_t frames = 0;                          // frames delivered, as the main thread has seen them
    std::uint64_t drawnFrame = 0;                      // the value of `consumed` when `pixels` was drawn
    bool drawnOpaque = false;                          // the drawn frame's padding bytes are set to 255
    MediaPlayer::FrameLayout drawnLayout = MediaPlayer::FrameLayout::RGBX;

    ~Impl() { shutdown(); }

    bool start(bool headless, float volume, bool loop) {
        lib = MpvLibrary::acquire();
        if (!lib) return false;
        mpv = lib->create();
        if (!mpv) return false;
        auto opt = [this](const char* name, const char* value) { lib->set_option_string(mpv, name, value); };
        opt("vo", "libmpv");
        if (headless) opt("ao", "null");
        opt("audio-fallback-to-null", "yes");
        opt("idle", "yes");
        opt("keep-open", "yes");
        opt("pause", "yes");
        opt("hwdec", "no");
        // Frames are handed over at their display time rather than early, so drawing one never
        // has to wait for that time on the main loop and sound and picture stay together.
        opt("video-timing-offset", "0");
        // A frame fills whatever size it is drawn at: the shape is kept by whoever asks for the
        // size (frameSize), so no bars are drawn into the picture.
        opt("keepaspect", "no");
        opt("config", "no");
        opt("load-scripts", "no");
        opt("ytdl", "no");
        opt("osc", "no");
        // None of mpv's built-in scripts is used (no terminal, no on-screen display); each
        // would start a script interpreter for every movie.
        opt("load-stats-overlay", "no");
        opt("load-osd-console", "no");
        opt("load-auto-profiles", "no");
        // The frame conversion: swscale's direct YUV to RGB paths are several times cheaper
        // than zimg's (which also spins up a thread pool for every movie), for a difference in
        // chroma rounding no one sees on a movie.
        opt("sws-allow-zimg", "no");
        opt("sws-fast", "yes");
        // Shrinking a frame to the drawn size: a quarter cheaper than the bicubic default.
        opt("sws-scaler", "bilinear");
        opt("terminal", "no");
        opt("input-default-bindings", "no");
        opt("input-vo-keyboard", "no");
        // One decoding thread: a 1280x720 movie decodes at about 1 ms a frame on one core, and
        // frame threading costs half as much CPU again (and a frame of delay per thread) to do it.
        opt("vd-lavc-threads", "1");
        opt("sub-auto", "no");
        opt("audio-file-auto", "no");
        // A movie file may not pull anything in from elsewhere (a playlist or stream manifest
        // that names web addresses): one demuxer, which reads local files only. mpv's own
        // playlist reader would follow such an address.
        opt("demuxer", "lavf");
        opt("demuxer-lavf-o", "protocol_whitelist=[file]");
        opt("load-unsafe-playlists", "no");
        opt("loop-file", loop ? "inf" : "no");
        const std::string vol = std::to_string(mpvVolume(volume));
        opt("volume", vol.c_str());
        if (lib->initialize(mpv) < 0) {
            lib->terminate_destroy(mpv);
            mpv = nullptr;
            return false;
        }
        lib->observe_property(mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
        lib->observe_property(mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
        lib->observe_property(mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
        lib->observe_property(mpv, kWidth, "dwidth", MPV_FORMAT_INT64);
        lib->observe_property(mpv, kHeight, "dheight", MPV_FORMAT_INT64);

        char apiType[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (lib->render_context_create(&render, mpv, params) < 0) {
            render = nullptr;
            lib->terminate_destroy(mpv);
            mpv = nullptr;
            return false;
        }
        lib->set_wakeup_callback(mpv, &Impl::onWakeup, callbacks.get());
        lib->render_context_set_update_callback(render, &Impl::onUpdate, callbacks.get());
        renderThread = std::thread([this] { takeFrames(); });
        return true;
    }

    /// Starts mpv on a thread of its own and then loads `file` (main thread).
    void startAsync(bool headless, float volume, bool loop, std::string file) {
        opening = true;
        limitAllocatorArenas();
        // mpv refuses to start under a locale whose decimal separator is not '.'. Set here, not
        // on the starting thread: the locale is the whole process's.
        std::setlocale(LC_NUMERIC, "C");
        starter = std::thread([this, headless, volume, loop, file = std::move(file)] {
            const bool ok = start(headless, volume, loop);
            MainThread::post([weak = callbacks->impl, ok, file] {
                if (auto impl = weak.lock()) impl->startDone(ok, file);
            });
        });
    }

    void startDone(bool ok, const std::string& file) {
        if (starter.joinable()) starter.join();
        if (!opening) return;
        if (!ok) return fail(MediaError::PlayerUnavailable, "the movie player could not be started");
        started = true;
        command({"loadfile", file.c_str(), "replace"});
        // What was asked while mpv started.
        if (playing) setFlag("pause", false);
        if (const MediaPlayer* p = owner.get()) {
            double v = mpvVolume(p->volume());
            lib->set_property_async(mpv, 0, "volume", MPV_FORMAT_DOUBLE, &v);
            const char* value = p->loop() ? "inf" : "no";
            lib->set_property_async(mpv, 0, "loop-file", MPV_FORMAT_STRING, &value);
        }
        drainEvents();
    }

    /// The core for the main thread: null until started and after shutdown.
    mpv_handle* core() const { return started ? mpv : nullptr; }

    void shutdown() {
        if (starter.joinable()) starter.join();
        opening = started = false;
        if (renderThread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(callbacks->wakeMutex);
                callbacks->stopping = true;
            }
            callbacks->wake.notify_one();
            renderThread.join();
        }
        // The render context must go before the core; after both, no callback runs any more.
        if (render) lib->render_context_free(render);
        render = nullptr;
        if (mpv) {
            lib->set_wakeup_callback(mpv, nullptr, nullptr);
            lib->terminate_destroy(mpv);
        }
        mpv = nullptr;
        if (lib) MpvLibrary::release();
        lib = nullptr;
    }

    static void onWakeup(void* data) {
        auto* cb = static_cast<Callbacks*>(data);
        if (cb->eventsPosted.exchange(true)) return;
        MainThread::post([weak = cb->impl] {
            if (auto impl = weak.lock()) impl->drainEvents();
        });
    }

    static void onUpdate(void* data) {
        auto* cb = static_cast<Callbacks*>(data);
        {
            std::lock_guard<std::mutex> lock(cb->wakeMutex);
            cb->updatePending = true;
        }
        cb->wake.notify_one();
    }

    // The render thread: takes each frame from mpv as it falls due, without drawing it. A frame
    // is drawn only when someone reads the picture (pixelsAt), so a movie no one shows (headless)
    // or a frame shown at a smaller size costs no conversion, or only the smaller one.
    void takeFrames() {
        Callbacks& cb = *callbacks;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(cb.wakeMutex);
                cb.wake.wait(lock, [&] { return cb.updatePending || cb.stopping; });
                if (cb.stopping) return;
                cb.updatePending = false;
            }
            std::lock_guard<std::mutex> lock(renderMutex);
            renderLocked(nullptr);
        }
    }

    // Takes the waiting frame, if any, and draws the current one into `target` (w x h, `stride`
    // bytes a row) when given. Called with renderMutex held.
    void renderLocked(std::uint8_t* target, int w = 0, int h = 0, std::size_t stride = 0,
                      MediaPlayer::FrameLayout layout = MediaPlayer::FrameLayout::RGBX) {
        const bool fresh = (lib->render_context_update(render) & MPV_RENDER_UPDATE_FRAME) != 0;
        if (!fresh && !target) return;
        int size[2] = {w, h};
        // The player's names of the layouts, in the order of FrameLayout.
        static const char* const kFormats[] = {"rgb0", "bgr0", "0rgb", "0bgr"};
        char format[5];
        std::memcpy(format, kFormats[static_cast<int>(layout)], sizeof format);
        int skip = target ? 0 : 1;
        // Never wait here for the frame's display time: it is handed over at that time already.
        int noBlock = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noBlock},
                                     {target ? MPV_RENDER_PARAM_SW_SIZE : MPV_RENDER_PARAM_INVALID, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, target},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        lib->render_context_render(render, params);
        if (!fresh) return;
        consumed.fetch_add(1);
        if (callbacks->framePosted.exchange(true)) return;
        MainThread::post([weak = callbacks->impl] {
            if (auto impl = weak.lock()) impl->frameArrived();
        });
    }

    void frameArrived() {
        callbacks->framePosted = false;
        frames = consumed.load();
        refreshPicture();
        maybeRaiseFirstFrame();
    }

    void maybeRaiseFirstFrame() {
        if (firstFrameRaised || !loaded || frames == 0 || videoWidth <= 0 || videoHeight <= 0) return;
        firstFrameRaised = true;
        if (auto* p = owner.get()) p->firstFrame.invoke();
    }

    /// The size a frame is drawn at: the movie's own, or smaller to fit `maxWidth` x `maxHeight`
    /// with its shape kept (never larger: enlarging is the drawer's job, and costs it nothing more).
    void frameSize(int maxWidth, int maxHeight, int& w, int& h) const {
        w = videoWidth;
        h = videoHeight;
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
            w = h = 0;
            return;
        }
        if (maxWidth <= 0 || maxHeight <= 0) return;
        const double scale =
            std::min({1.0, maxWidth / static_cast<double>(w), maxHeight / static_cast<double>(h)});
        w = std::max(1, static_cast<int>(std::lround(w * scale)));
        h = std::max(1, static_cast<int>(std::lround(h * scale)));
    }

    static std::unique_ptr<std::uint8_t, AlignedFree> newBuffer(int rowBytes, int rows) {
        return std::unique_ptr<std::uint8_t, AlignedFree>(static_cast<std::uint8_t*>(
            std::aligned_alloc(kAlign, static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows))));
    }

    // Sets the padding byte of every pixel of `buffer` (width x height at pitch) to 255.
    void makeOpaque(std::uint8_t* buffer, MediaPlayer::FrameLayout layout) const {
        const bool paddingLast =
            layout == MediaPlayer::FrameLayout::RGBX || layout == MediaPlayer::FrameLayout::BGRX;
        const std::uint32_t alpha =
            (paddingLast == (std::endian::native == std::endian::little)) ? 0xff000000u : 0x000000ffu;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(buffer + static_cast<std::size_t>(y) * pitch);
            for (int x = 0; x < width; ++x) row[x] |= alpha;
        }
    }

    /// The latest frame drawn at frameSize in `layout`, drawn now if it is not yet; null when
    /// there is none. With `opaque` the padding byte of every pixel is 255, otherwise it is left
    /// as drawn.
    const std::uint8_t* pixelsAt(int maxWidth, int maxHeight, bool opaque, MediaPlayer::FrameLayout layout) {
        if (!core() || !render || frames == 0) return nullptr;
        int w = 0, h = 0;
        frameSize(maxWidth, maxHeight, w, h);
        if (w <= 0 || h <= 0) return nullptr;
        const bool resized = w != width || h != height || !pixels;
        if (resized) {
            const int rowBytes =
                static_cast<int>((static_cast<std::size_t>(w) * 4 + kAlign - 1) / kAlign * kAlign);
            auto buffer = newBuffer(rowBytes, h);
            if (!buffer) return nullptr;
            pixels = std::move(buffer);
            spare.reset();
            width = w;
            height = h;
            pitch = rowBytes;
        }
        std::lock_guard<std::mutex> lock(renderMutex);
        if (resized || drawnFrame != consumed.load() || drawnLayout != layout) {
            if (resized || drawnFrame != consumed.load()) {
                ++pictures;
                changedFirst = 0;
                changedLast = height - 1;
            }
            renderLocked(pixels.get(), width, height, static_cast<std::size_t>(pitch), layout);
            drawnFrame = consumed.load();
            drawnLayout = layout;
            drawnOpaque = false;
        }
        if (!opaque || drawnOpaque) return pixels.get();
        drawnOpaque = true;
        // The player leaves the padding byte undefined; readers with alpha get it opaque.
        makeOpaque(pixels.get(), layout);
        return pixels.get();
    }

    /// Once a drawer has read frames, each new one is drawn as it arrives, at that drawer's size
    /// and layout, and is a new picture only if it differs from the one before: a movie holding
    /// a still repeats its frame, and a repeat then costs no redraw of the screen.
    void refreshPicture() {
        if (!render || !core() || drawnFrame == consumed.load()) return;
        // No frame read yet, so none to compare with: each new one counts, or a drawer waiting
        // for its first picture would never be asked to draw.
        if (!pixels) {
            ++pictures;
            return;
        }
        std::lock_guard<std::mutex> lock(renderMutex);
        if (!spare) spare = newBuffer(pitch, height);
        if (!spare) return;
        renderLocked(spare.get(), width, height, static_cast<std::size_t>(pitch), drawnLayout);
        drawnFrame = consumed.load();
        if (drawnOpaque) makeOpaque(spare.get(), drawnLayout);
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        const auto rowDiffers = [&](int y) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
            return std::memcmp(spare.get() + at, pixels.get() + at, rowBytes) != 0;
        };
        int first = 0;
        while (first < height && !rowDiffers(first)) ++first;
        if (first == height) return;
        int last = height - 1;
        while (last > first && !rowDiffers(last)) --last;
        std::swap(pixels, spare);
        ++pictures;
        changedFirst = first;
        changedLast = last;
    }

    void fail(MediaError code, const std::string& why) {
        if (failed) return;
        failed = true;
        playing = false;
        lastError = why;
        lastCode = code;
        Console::error("VIDEO: " + why);
        if (auto* p = owner.get()) p->error.invoke(code, lastError);
    }

    void drainEvents() {
        callbacks->eventsPosted = false;
        while (core()) {
            mpv_event* e = lib->wait_event(mpv, 0);
            if (!e || e->event_id == MPV_EVENT_NONE) break;
            switch (e->event_id) {
                case MPV_EVENT_FILE_LOADED:
                    // Ready once the length is known too (asked now, answered as an event).
                    fileLoaded = true;
                    lib->get_property_async(mpv, kDurationReply, "duration", MPV_FORMAT_DOUBLE);
                    break;
                case MPV_EVENT_GET_PROPERTY_REPLY:
                    if (e->reply_userdata == kDurationReply && !loaded) {
                        const auto* prop = static_cast<mpv_event_property*>(e->data);
                        if (e->error >= 0 && prop->format == MPV_FORMAT_DOUBLE)
                            durationSeconds = *static_cast<double*>(prop->data);
                        loaded = true;
                        if (auto* p = owner.get()) p->ready.invoke();
                        if (!core()) return;  // closed by a listener
                        maybeRaiseFirstFrame();
                        if (eofSeen) reachEnd();
                    }
                    break;
                case MPV_EVENT_END_FILE: {
                    const auto* end = static_cast<mpv_event_end_file*>(e->data);
                    if (end->reason == MPV_END_FILE_REASON_ERROR) {
                        fail(MediaError::LoadFailed, "cannot play " +
                                                         (owner ? owner->path() : std::string()) + ": " +
                                                         lib->error_string(end->error));
                    } else if (end->reason == MPV_END_FILE_REASON_EOF && fileLoaded) {
                        eofSeen = true;
                        reachEnd();
                    }
                    break;
                }
                case MPV_EVENT_PROPERTY_CHANGE:
                    propertyChanged(*static_cast<const mpv_event_property*>(e->data), e->reply_userdata);
                    break;
                case MPV_EVENT_SHUTDOWN:
                    return;
                default:
                    break;
            }
            if (!core()) return;  // closed by a listener
        }
    }

    void propertyChanged(const mpv_event_property& prop, std::uint64_t id) {
        const bool isDouble = prop.format == MPV_FORMAT_DOUBLE, isInt = prop.format == MPV_FORMAT_INT64;
        switch (id) {
            case kEofReached:
                if (prop.format == MPV_FORMAT_FLAG && *static_cast<int*>(prop.data) && fileLoaded) {
                    eofSeen = true;
                    reachEnd();
                }
                break;
            case kTimePos:
                if (isDouble) positionSeconds = *static_cast<double*>(prop.data);
                break;
            case kDuration:
                if (isDouble && loaded) durationSeconds = *static_cast<double*>(prop.data);
                break;
            case kWidth:
            case kHeight: {
                const int v = isInt ? static_cast<int>(*static_cast<std::int64_t*>(prop.data)) : 0;
                (id == kWidth ? videoWidth : videoHeight) = v;
                maybeRaiseFirstFrame();
                break;
            }
            default:
                break;
        }
    }

    void reachEnd() {
        if (!loaded || finished) return;
        finished = true;
        playing = false;
        if (auto* p = owner.get()) p->finished.invoke();
    }

    void command(std::initializer_list<const char*> args) {
        if (!core()) return;
        std::vector<const char*> argv(args);
        argv.push_back(nullptr);
        lib->command_async(mpv, 0, argv.data());
    }

    void seekTo(double seconds) {
        const std::string target = std::to_string(seconds);
        command({"seek", target.c_str(), "absolute", "exact"});
        // What mpv itself reports while it seeks; the observed position follows once it lands.
        positionSeconds = seconds;
        eofSeen = false;
    }

    void setFlag(const char* name, bool value) {
        if (!core()) return;
        int flag = value ? 1 : 0;
        lib->set_property_async(mpv, 0, name, MPV_FORMAT_FLAG, &flag);
    }

    /// Pauses and reads back where it stopped: the one question the main thread asks the core
    /// and waits for, safe because the render thread takes the frames meanwhile.
    void pauseNow() {
        if (!core()) return;
        if (!loaded) return setFlag("pause", true);
        int flag = 1;
        lib->set_property(mpv, "pause", MPV_FORMAT_FLAG, &flag);
        double at = 0;
        if (lib->get_property(mpv, "time-pos", MPV_FORMAT_DOUBLE, &at) >= 0) positionSeconds = at;
    }
};

MediaPlayer::MediaPlayer() = default;

void MediaPlayer::preloadLibrary() {
    // The library's own start-up allocates on the opening thread: in the one shared arena.
    limitAllocatorArenas();
    MpvLibrary::preload();
}

MediaPlayer::MediaPlayer(const MediaPlayer& other)
    : Component(other), volume_(other.volume_), loop_(other.loop_) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::open(const std::string& path) {
    openFile(path, path);
}

void MediaPlayer::openFile(const std::string& path, const std::string& askedFor) {
    close();
    path_ = path.empty() ? askedFor : path;
    impl_ = std::make_shared<Impl>();
    impl_->owner = handle<MediaPlayer>();
    impl_->callbacks->impl = impl_;

    std::error_code ec;
    const std::filesystem::path file(path);
    // Only local files: an absolute path is never read as a protocol or a playlist address.
    if (path.empty() || !std::filesystem::is_regular_file(file, ec)) {
        std::weak_ptr<Impl> weak = impl_;
        MainThread::post([weak, askedFor] {
            if (auto impl = weak.lock()) impl->fail(MediaError::FileNotFound, "no movie file at " + askedFor);
        });
        return;
    }
    const Runtime* rt = Runtime::current();
    impl_->startAsync(rt == nullptr || rt->headless(), volume_, loop_,
                      std::filesystem::absolute(file, ec).string());
}

std::string MediaPlayer::resolvePath(const std::string& path, MediaPathKind kind) {
    namespace fs = std::filesystem;
    if (kind == MediaPathKind::Absolute) return fs::path(path).is_absolute() ? path : std::string();
    const fs::path relative(path);
    // Names come from product data: they may pick a file inside their folder, never one outside.
    if (path.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    std::string root;
    switch (kind) {
        case MediaPathKind::RelativeToProject: {
            std::error_code ec;
            root = fs::current_path(ec).string();
            break;
        }
        case MediaPathKind::RelativeToContents:
            root = Paths::contentsPath();
            break;
        case MediaPathKind::RelativeToData:
            root = Paths::persistentDataPath();
            break;
        case MediaPathKind::Absolute:
            break;
    }
    if (root.empty()) return {};
    return (fs::path(root) / relative).string();
}

void MediaPlayer::open(const std::string& path, MediaPathKind kind, bool autoStart) {
    openFile(resolvePath(path, kind), path);
    if (autoStart) play();
}

void MediaPlayer::close() {
    if (!impl_) return;
    impl_->shutdown();
    impl_.reset();
    releaseFreedMemory();
}

void MediaPlayer::play() {
    if (!impl_ || impl_->failed) return;
    if (impl_->finished) {
        impl_->seekTo(0);
        impl_->finished = false;
    }
    impl_->setFlag("pause", false);
    impl_->playing = true;
}

void MediaPlayer::pause() {
    if (!impl_) return;
    impl_->pauseNow();
    impl_->playing = false;
}

void MediaPlayer::stop() {
    if (!impl_) return;
    impl_->setFlag("pause", true);
    impl_->playing = false;
    if (impl_->loaded) impl_->seekTo(0);
    impl_->finished = false;
}

void MediaPlayer::seek(double seconds) {
    if (!impl_ || !impl_->loaded) return;
    const double length = duration();
    seconds = std::max(0.0, length > 0 ? std::min(seconds, length) : seconds);
    impl_->seekTo(seconds);
    if (seconds < length) impl_->finished = false;
}

void MediaPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (impl_ && impl_->core()) {
        double v = mpvVolume(volume_);
        impl_->lib->set_property_async(impl_->core(), 0, "volume", MPV_FORMAT_DOUBLE, &v);
    }
}

void MediaPlayer::setLoop(bool loop) {
    loop_ = loop;
    if (impl_ && impl_->core()) {
        const char* value = loop ? "inf" : "no";
        impl_->lib->set_property_async(impl_->core(), 0, "loop-file", MPV_FORMAT_STRING, &value);
    }
}

bool MediaPlayer::isOpen() const {
    return impl_ && impl_->opening && !impl_->failed;
}
bool MediaPlayer::isPrepared() const {
    return impl_ && impl_->loaded && !impl_->failed;
}
bool MediaPlayer::isPlaying() const {
    return impl_ && impl_->playing && !impl_->finished && !impl_->failed;
}
bool MediaPlayer::isFinished() const {
    return impl_ && impl_->finished;
}

MediaError MediaPlayer::lastErrorCode() const {
    return impl_ ? impl_->lastCode : MediaError::None;
}

const std::string& MediaPlayer::lastError() const {
    static const std::string none;
    return impl_ ? impl_->lastError : none;
}

double MediaPlayer::duration() const {
    return impl_ && impl_->loaded ? impl_->durationSeconds : 0.0;
}
double MediaPlayer::position() const {
    return impl_ && impl_->loaded ? impl_->positionSeconds : 0.0;
}

void MediaPlayer::setMaxFrameSize(int width, int height) {
    maxFrameWidth_ = std::max(0, width);
    maxFrameHeight_ = std::max(0, height);
}

const std::uint8_t* MediaPlayer::framePixels() const {
    return frameIn(FrameLayout::RGBX, true);
}
const std::uint8_t* MediaPlayer::frameIn(FrameLayout layout, bool opaque) const {
    return impl_ ? impl_->pixelsAt(maxFrameWidth_, maxFrameHeight_, opaque, layout) : nullptr;
}
int MediaPlayer::frameWidth() const {
    int w = 0, h = 0;
    if (impl_) impl_->frameSize(maxFrameWidth_, maxFrameHeight_, w, h);
    return w;
}
int MediaPlayer::frameHeight() const {
    int w = 0, h = 0;
    if (impl_) impl_->frameSize(maxFrameWidth_, maxFrameHeight_, w, h);
    return h;
}
int MediaPlayer::framePitch() const {
    return impl_ && impl_->pixels && impl_->width == frameWidth() ? impl_->pitch
                                                                  : (frameWidth() * 4 + 63) / 64 * 64;
}
std::uint64_t MediaPlayer::frameCount() const {
    return impl_ ? impl_->frames : 0;
}
std::uint64_t MediaPlayer::pictureCount() const {
    return impl_ ? impl_->pictures : 0;
}
void MediaPlayer::changedRows(int& first, int& last) const {
    first = impl_ ? impl_->changedFirst : 0;
    last = impl_ ? impl_->changedLast : -1;
}

void MediaPlayer::update() {
    // Nothing to do each frame: every new frame and event is posted to the main thread, which
    // wakes a sleeping loop, so a playing movie is drawn at its own rate and never more often.
}

void MediaPlayer::onDestroy() {
    close();
}

}  // namespace engine
