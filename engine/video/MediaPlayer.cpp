#include "engine/video/MediaPlayer.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Console.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Frames.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// mpv's SIMD paths want 64-byte aligned rows and buffers.
constexpr std::size_t kAlign = 64;

struct AlignedFree {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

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

// Everything that touches mpv. mpv calls back from its own threads; those callbacks only post
// work to the main thread, where all state below is read and written.
struct MediaPlayer::Impl {
    struct Callbacks {
        std::weak_ptr<Impl> impl;
        std::atomic<bool> eventsPosted{false};
        std::atomic<bool> framePosted{false};
    };

    Handle<MediaPlayer> owner;
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    std::unique_ptr<Callbacks> callbacks = std::make_unique<Callbacks>();

    bool loaded = false;   // FILE_LOADED seen for the current file
    bool playing = false;  // asked to play and not at the end
    bool finished = false;
    bool failed = false;
    bool firstFrameRaised = false;
    std::string lastError;
    MediaError lastCode = MediaError::None;

    std::unique_ptr<std::uint8_t, AlignedFree> pixels;
    std::size_t pixelBytes = 0;
    int width = 0, height = 0, pitch = 0;
    std::uint64_t frames = 0;

    ~Impl() { shutdown(); }

    bool start(bool headless, float volume, bool loop) {
        // mpv refuses to start under a locale whose decimal separator is not '.'.
        std::setlocale(LC_NUMERIC, "C");
        mpv = mpv_create();
        if (!mpv) return false;
        auto opt = [this](const char* name, const char* value) { mpv_set_option_string(mpv, name, value); };
        opt("vo", "libmpv");
        if (headless) opt("ao", "null");
        opt("audio-fallback-to-null", "yes");
        opt("idle", "yes");
        opt("keep-open", "yes");
        opt("pause", "yes");
        opt("hwdec", "no");
        // Frames are handed over at their display time rather than early, so drawing one never
        // has to wait for that time on the main loop (see renderFrame) and sound and picture
        // stay together.
        opt("video-timing-offset", "0");
        opt("config", "no");
        opt("load-scripts", "no");
        opt("ytdl", "no");
        opt("osc", "no");
        opt("terminal", "no");
        opt("input-default-bindings", "no");
        opt("input-vo-keyboard", "no");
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
        if (mpv_initialize(mpv) < 0) {
            mpv_terminate_destroy(mpv);
            mpv = nullptr;
            return false;
        }
        mpv_observe_property(mpv, 1, "eof-reached", MPV_FORMAT_FLAG);

        char apiType[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&render, mpv, params) < 0) {
            render = nullptr;
            mpv_terminate_destroy(mpv);
            mpv = nullptr;
            return false;
        }
        mpv_set_wakeup_callback(mpv, &Impl::onWakeup, callbacks.get());
        mpv_render_context_set_update_callback(render, &Impl::onFrame, callbacks.get());
        return true;
    }

    void shutdown() {
        // The render context must go before the core; after both, no callback runs any more.
        if (render) mpv_render_context_free(render);
        render = nullptr;
        if (mpv) {
            mpv_set_wakeup_callback(mpv, nullptr, nullptr);
            mpv_terminate_destroy(mpv);
        }
        mpv = nullptr;
    }

    static void onWakeup(void* data) {
        auto* cb = static_cast<Callbacks*>(data);
        if (cb->eventsPosted.exchange(true)) return;
        MainThread::post([weak = cb->impl] {
            if (auto impl = weak.lock()) impl->drainEvents();
        });
    }

    static void onFrame(void* data) {
        auto* cb = static_cast<Callbacks*>(data);
        if (cb->framePosted.exchange(true)) return;
        MainThread::post([weak = cb->impl] {
            if (auto impl = weak.lock()) impl->renderFrame();
        });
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
        while (mpv) {
            mpv_event* e = mpv_wait_event(mpv, 0);
            if (!e || e->event_id == MPV_EVENT_NONE) break;
            switch (e->event_id) {
                case MPV_EVENT_FILE_LOADED:
                    loaded = true;
                    if (auto* p = owner.get()) p->ready.invoke();
                    break;
                case MPV_EVENT_END_FILE: {
                    const auto* end = static_cast<mpv_event_end_file*>(e->data);
                    if (end->reason == MPV_END_FILE_REASON_ERROR) {
                        fail(MediaError::LoadFailed, "cannot play " +
                                                         (owner ? owner->path() : std::string()) + ": " +
                                                         mpv_error_string(end->error));
                    } else if (end->reason == MPV_END_FILE_REASON_EOF && loaded && !finished) {
                        reachEnd();
                    }
                    break;
                }
                case MPV_EVENT_PROPERTY_CHANGE: {
                    const auto* prop = static_cast<mpv_event_property*>(e->data);
                    if (std::strcmp(prop->name, "eof-reached") == 0 && prop->format == MPV_FORMAT_FLAG &&
                        *static_cast<int*>(prop->data) && loaded && !finished)
                        reachEnd();
                    break;
                }
                case MPV_EVENT_SHUTDOWN:
                    return;
                default:
                    break;
            }
        }
    }

    void reachEnd() {
        finished = true;
        playing = false;
        if (auto* p = owner.get()) p->finished.invoke();
    }

    void renderFrame() {
        callbacks->framePosted = false;
        if (!render) return;
        if (!(mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME)) return;
        std::int64_t w = 0, h = 0;
        mpv_get_property(mpv, "dwidth", MPV_FORMAT_INT64, &w);
        mpv_get_property(mpv, "dheight", MPV_FORMAT_INT64, &h);
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
        if (w != width || h != height) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            pitch = static_cast<int>((static_cast<std::size_t>(width) * 4 + kAlign - 1) / kAlign * kAlign);
            pixelBytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
            pixels.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kAlign, pixelBytes)));
            if (!pixels) {
                width = height = pitch = 0;
                return;
            }
            std::memset(pixels.get(), 0, pixelBytes);
        }
        int size[2] = {width, height};
        char format[] = "rgb0";
        std::size_t stride = static_cast<std::size_t>(pitch);
        // Never wait here for the frame's display time: it would hold the whole main loop.
        int noBlock = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, pixels.get()},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noBlock},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_render(render, params) < 0) return;
        // "rgb0" leaves the fourth byte undefined; callers get opaque RGBA.
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
            for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;
        }
        ++frames;
        if (!firstFrameRaised && loaded) {
            firstFrameRaised = true;
            if (auto* p = owner.get()) p->firstFrame.invoke();
        }
    }

    double getDouble(const char* name) const {
        double v = 0;
        if (!mpv || mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &v) < 0) return 0;
        return v;
    }

    void command(std::initializer_list<const char*> args) {
        if (!mpv) return;
        std::vector<const char*> argv(args);
        argv.push_back(nullptr);
        mpv_command(mpv, argv.data());
    }

    void setFlag(const char* name, bool value) {
        if (!mpv) return;
        int flag = value ? 1 : 0;
        mpv_set_property(mpv, name, MPV_FORMAT_FLAG, &flag);
    }
};

MediaPlayer::MediaPlayer() = default;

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
    if (!impl_->start(rt == nullptr || rt->headless(), volume_, loop_)) {
        std::weak_ptr<Impl> weak = impl_;
        MainThread::post([weak] {
            if (auto impl = weak.lock())
                impl->fail(MediaError::PlayerUnavailable, "the movie player could not be started");
        });
        return;
    }
    const std::string absolute = std::filesystem::absolute(file, ec).string();
    impl_->command({"loadfile", absolute.c_str(), "replace"});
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
}

void MediaPlayer::play() {
    if (!impl_ || impl_->failed) return;
    if (impl_->finished) {
        impl_->command({"seek", "0", "absolute", "exact"});
        impl_->finished = false;
    }
    impl_->setFlag("pause", false);
    impl_->playing = true;
    Frames::keepAwake();
}

void MediaPlayer::pause() {
    if (!impl_) return;
    impl_->setFlag("pause", true);
    impl_->playing = false;
}

void MediaPlayer::stop() {
    if (!impl_) return;
    impl_->setFlag("pause", true);
    impl_->playing = false;
    if (impl_->loaded) impl_->command({"seek", "0", "absolute", "exact"});
    impl_->finished = false;
}

void MediaPlayer::seek(double seconds) {
    if (!impl_ || !impl_->loaded) return;
    const double length = duration();
    seconds = std::max(0.0, length > 0 ? std::min(seconds, length) : seconds);
    const std::string target = std::to_string(seconds);
    impl_->command({"seek", target.c_str(), "absolute", "exact"});
    if (seconds < length) impl_->finished = false;
}

void MediaPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (impl_ && impl_->mpv) {
        double v = mpvVolume(volume_);
        mpv_set_property(impl_->mpv, "volume", MPV_FORMAT_DOUBLE, &v);
    }
}

void MediaPlayer::setLoop(bool loop) {
    loop_ = loop;
    if (impl_ && impl_->mpv) mpv_set_property_string(impl_->mpv, "loop-file", loop ? "inf" : "no");
}

bool MediaPlayer::isOpen() const {
    return impl_ && impl_->mpv && !impl_->failed;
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
    return impl_ && impl_->loaded ? impl_->getDouble("duration") : 0.0;
}
double MediaPlayer::position() const {
    return impl_ && impl_->loaded ? impl_->getDouble("time-pos") : 0.0;
}

const std::uint8_t* MediaPlayer::framePixels() const {
    return impl_ && impl_->frames ? impl_->pixels.get() : nullptr;
}
int MediaPlayer::frameWidth() const {
    return impl_ ? impl_->width : 0;
}
int MediaPlayer::frameHeight() const {
    return impl_ ? impl_->height : 0;
}
int MediaPlayer::framePitch() const {
    return impl_ ? impl_->pitch : 0;
}
std::uint64_t MediaPlayer::frameCount() const {
    return impl_ ? impl_->frames : 0;
}

void MediaPlayer::update() {
    // A movie moves on its own: the loop must keep drawing while it plays.
    if (isPlaying()) Frames::keepAwake();
}

void MediaPlayer::onDestroy() {
    close();
}

}  // namespace engine
