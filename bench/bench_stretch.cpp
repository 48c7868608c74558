// Smooth scaling of a movie frame on the CPU, as a software-drawn window shows a movie of another
// size every frame: our stretcher against SDL's own smooth scaling, for the demo lessons
// (960x540) in the 1280x720 window and a 1280x720 movie on a full 1920x1080 screen.
// Prints "ratio_sdl_over_ours" per size: how many times as long SDL takes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/render/Stretch.h"

namespace {

struct Size {
    int w, h;
};

// A frame with detail in every channel, so no path can skip work.
std::vector<std::uint8_t> frame(Size s) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.w) * s.h * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
    return pixels;
}

template <class F>
double secondsPer(F&& f, int runs) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

void BM_StretchFrame(benchmark::State& state) {
    const Size from{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const Size to{static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
    std::vector<std::uint8_t> src = frame(from);
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(to.w) * to.h * 4);
    SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), from.w, from.h, 32, from.w * 4,
                                                         SDL_PIXELFORMAT_XRGB8888);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), to.w, to.h, 32, to.w * 4, SDL_PIXELFORMAT_XRGB8888);
    engine::PictureStretcher stretcher;
    auto ours = [&] {
        stretcher.stretch(src.data(), from.w, from.h, from.w * 4, dst.data(), to.w, to.h, to.w * 4);
    };
    auto sdl = [&] { SDL_SoftStretchLinear(in, nullptr, out, nullptr); };
    double oursTotal = 0, sdlTotal = 0;
    for (auto _ : state) {
        oursTotal += secondsPer(ours, 5);
        sdlTotal += secondsPer(sdl, 5);
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["ours_ms"] = 1000 * oursTotal / static_cast<double>(state.iterations());
    state.counters["sdl_ms"] = 1000 * sdlTotal / static_cast<double>(state.iterations());
    state.counters["ratio_sdl_over_ours"] = sdlTotal / oursTotal;
    SDL_FreeSurface(in);
    SDL_FreeSurface(out);
}
BENCHMARK(BM_StretchFrame)
    ->Args({960, 540, 1280, 720})
    ->Args({1280, 720, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
