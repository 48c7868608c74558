// Movie playback cost: CPU seconds our player spends playing a movie headless (decoding, the
// software frame conversion, drawing when a display shows it, and the frame loop), against ffmpeg
// decoding the same file to null.
// Both run in the same process run, so the ratio holds on a noisy machine.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Frames.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/MovieDisplay.h"

namespace {

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The movie's folder, removed at exit.
struct MovieDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kavo-bench-video-" + std::to_string(getpid()));
    ~MovieDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A 3 s test movie of `size` ("640x360" unless told), made once.
const std::string& movie(const std::string& size = "640x360") {
    static MovieDir movieDir;
    static std::map<std::string, std::string> made;
    auto it = made.find(size);
    if (it != made.end()) return it->second;
    const auto dir = movieDir.path;
    std::filesystem::create_directories(dir);
    const std::string file = (dir / ("movie" + size + ".mp4")).string();
    const std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=" + size +
                            ":rate=30:duration=3 -f lavfi -i sine=frequency=440:duration=3 -c:v libx264 "
                            "-pix_fmt yuv420p -c:a aac -shortest '" +
                            file + "'";
    return made[size] = std::system(cmd.c_str()) == 0 ? file : std::string();
}

// Plays the movie once in the paced loop, as the app plays it; with a window size, a movie
// display on the player is drawn every frame into a window of that size (the headless app draws
// nothing, a windowed one draws every frame).
void playMovie(benchmark::State& state, int windowWidth, int windowHeight,
               const std::string& size = "640x360") {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (movie(size).empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    const double ffmpegBefore = cpuSeconds(RUSAGE_CHILDREN);
    const std::string decode =
        "ffmpeg -nostdin -loglevel error -threads 1 -i '" + movie(size) + "' -f null -";
    if (std::system(decode.c_str()) != 0) {
        state.SkipWithError("ffmpeg could not decode the movie");
        return;
    }
    const double ffmpegCpu = cpuSeconds(RUSAGE_CHILDREN) - ffmpegBefore;

    double playerCpu = 0;
    for (auto _ : state) {
        engine::RuntimeConfig config;
        config.headless = true;
        if (windowWidth > 0) {
            config.width = windowWidth;
            config.height = windowHeight;
        }
        engine::Runtime runtime(config);
        engine::Object* screen = engine::Object::create("screen");
        auto& player = screen->addComponent<engine::MediaPlayer>();
        if (windowWidth > 0) {
            engine::Object::create("camera")->addComponent<engine::Camera>();
            screen->addComponent<engine::MovieDisplay>();
            engine::FrameHooks::add(engine::FramePhase::AfterLateUpdate,
                                    [] { engine::RenderSystem::drawFrame(); });
        }
        player.finished.add([&] { runtime.quit(0); });
        player.error.add([&](engine::MediaError, const std::string&) { runtime.quit(1); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        engine::FrameHooks::add(engine::FramePhase::BeforeUpdate, [&] {
            if (std::chrono::steady_clock::now() > end) runtime.quit(2);
        });
        const double before = cpuSeconds(RUSAGE_SELF);
        player.open(movie(size));
        player.play();
        runtime.run();
        playerCpu = cpuSeconds(RUSAGE_SELF) - before;
        state.counters["frames"] = static_cast<double>(player.frameCount());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    state.counters["player_cpu_s"] = playerCpu;
    state.counters["ffmpeg_cpu_s"] = ffmpegCpu;
    state.counters["ratio"] = ffmpegCpu > 0 ? playerCpu / ffmpegCpu : 0;
}

void BM_MoviePlayback(benchmark::State& state) {
    playMovie(state, 0, 0);
}
BENCHMARK(BM_MoviePlayback)->Iterations(1)->Unit(benchmark::kSecond);

// Drawn into a window of the movie's size, twice it (enlarged when drawn) and half it (the
// frames are made at the drawn size).
void BM_MoviePlaybackDrawn(benchmark::State& state) {
    playMovie(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_MoviePlaybackDrawn)
    ->Args({640, 360})
    ->Args({1280, 720})
    ->Args({320, 180})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A 1280x720 movie (the size of the product's movies) drawn into a window of 640x360 (the
// headless app's) and of its own size.
void BM_MoviePlaybackDrawnLarge(benchmark::State& state) {
    playMovie(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), "1280x720");
}
BENCHMARK(BM_MoviePlaybackDrawnLarge)
    ->Args({640, 360})
    ->Args({1280, 720})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// How long opening a movie holds the main loop: the wall time of the open call and of the
// longest frame until the movie's first picture is there, stepped at 60 frames a second; and
// the wall time of closing it while it plays.
void BM_MovieOpenStall(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (movie().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double openMs = 0, longestMs = 0, firstFrameMs = 0, closeMs = 0;
    for (auto _ : state) {
        engine::RuntimeConfig config;
        config.headless = true;
        engine::Runtime runtime(config);
        auto& player = engine::Object::create("screen")->addComponent<engine::MediaPlayer>();
        bool first = false, failed = false;
        player.firstFrame.add([&] { first = true; });
        player.error.add([&](engine::MediaError, const std::string&) { failed = true; });
        const auto start = Clock::now();
        player.open(movie());
        player.play();
        openMs = ms(Clock::now() - start);
        longestMs = 0;
        auto next = Clock::now();
        while (!first && !failed && Clock::now() - start < std::chrono::seconds(5)) {
            const auto t0 = Clock::now();
            runtime.step();
            longestMs = std::max(longestMs, ms(Clock::now() - t0));
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        firstFrameMs = ms(Clock::now() - start);
        if (!first) state.SkipWithError("no first frame");
        const auto closing = Clock::now();
        player.close();
        closeMs = ms(Clock::now() - closing);
    }
    state.counters["open_ms"] = openMs;
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["close_ms"] = closeMs;
}
BENCHMARK(BM_MovieOpenStall)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
