// Frame cost of the engine gallery drawn headless at 1280 x 720, against the same sprites, text
// and rectangles drawn with plain SDL calls into the same kind of software renderer, in one run.
// Prints the engine's overhead ratio (goal: at most 1.2).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/samples/GalleryScene.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Both benchmarks call startGallery, which leaves a headless engine running with the gallery as
// its active scene. One times engine steps and draws together; the other has PlainScene copy the
// scene once into flat lists of quads, fills and triangles, then times only the replay of those
// lists, so the engine's update counts as overhead. PlainScene reads the active scene and the main
// camera in its constructor, so the runtime must be up first. RatioReporter keeps both times, and
// main divides them.
constexpr int kWidth = 1280, kHeight = 720;
const char* kFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Steps and draws once before returning, so the one-time work of loading and of the first draw
// falls outside the timed loops. The caller must hold the runtime for as long as it uses the
// scene.
std::unique_ptr<Runtime> startGallery() {
    Console::setOutput(ConsoleOutput::Stderr);
    Paths::init("bench", "/tmp/kavo-bench-gallery");
    RuntimeConfig c;
    c.headless = true;
    c.paced = false;
    c.width = kWidth;
    c.height = kHeight;
    auto rt = std::make_unique<Runtime>(c);
    samples::registerGalleryScene();
    SceneManager::loadScene(samples::kGallerySceneName);
    rt->stepFrames(3);
    RenderSystem::drawFrame();
    return rt;
}

void BM_GalleryEngineFrame(benchmark::State& state) {
    auto rt = startGallery();
    for (auto _ : state) {
        rt->step();
        RenderSystem::drawFrame();
    }
    state.SetItemsProcessed(state.iterations());
}

/// The gallery's picture as a flat list of plain SDL draws, made once from the engine's scene.
struct PlainScene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    struct Quad {
        SDL_Texture* texture;
        SDL_FRect dst;
        SDL_Color tint;
    };
    struct Fill {
        SDL_FRect dst;
        SDL_Color color;
    };
    std::vector<Quad> quads;
    std::vector<Fill> fills;
    std::vector<SDL_Vertex> lineVertices;
    SDL_Color background{51, 84, 120, 255};

    /// A texture in the target's own format, as a careful SDL program would make it.
    SDL_Texture* upload(SDL_Surface* s) {
        // Whatever the source's layout, the pixels end up in the byte order the texture is created
        // with. The surface's own pitch is passed along because its rows may be padded.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rgba->w, rgba->h);
        SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // the engine's sampling, same quality
        SDL_FreeSurface(rgba);
        return t;
    }

    SDL_Texture* textTexture(const std::string& text, int px) {
        TTF_SetFontSize(font, px);
        // Rendered in white, so the tint set at draw time gives the text its colour.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = upload(s);
        SDL_FreeSurface(s);
        return t;
    }

    explicit PlainScene() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!TTF_WasInit()) TTF_Init();
        font = TTF_OpenFont(kFont, 40);
        Camera* cam = Camera::main();
        // The camera's screen y grows upward and SDL's downward, so a screen y of 700 becomes 720
        // - 700 = 20.
        auto px = [&](Vec2 w) {
            const Vec2 s = cam->worldToScreen(w);
            return Vec2{s.x, kHeight - s.y};
        };
        auto toColor = [](Color c) {
            // Expects channels from 0 to 1 and truncates: 0.5 gives 127.
            return SDL_Color{Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)};
        };
        Scene& scene = SceneManager::activeScene();
        for (SpriteRenderer* sr : scene.findComponents<SpriteRenderer>()) {
            const Bitmap& img = sr->sprite->texture()->image();
            // Wraps the engine's pixels without copying them, as rows of four bytes a pixel with
            // no padding. The wrapper can go right after upload, which makes its own copy.
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                                   img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Texture* t = upload(s);
            SDL_FreeSurface(s);
            const Rect b = sr->bounds();
            const Vec2 tl = px({b.x, b.y + b.h}), br = px({b.x + b.w, b.y});
            quads.push_back({t, {tl.x, tl.y, br.x - tl.x, br.y - tl.y}, toColor(sr->color)});
        }
        for (TextRenderer* tr : scene.findComponents<TextRenderer>()) {
            // A font size unit counts as a tenth of a world unit: size 36 at 72 pixels per unit
            // gives 259.2, cut to 259 pixels.
            const int size = int(tr->fontSize * 0.1f * cam->pixelsPerUnit());
            SDL_Texture* t = textTexture(tr->text, size);
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            const Rect b = tr->bounds();
            const Vec2 tl = px({b.x, b.y + b.h});
            quads.push_back({t, {tl.x, tl.y, float(w), float(h)}, toColor(tr->color)});
            if (tr->outlineWidth > 0)
                quads.push_back({t, {tl.x - 2, tl.y - 2, float(w), float(h)}, {0, 0, 0, 255}});
        }
        for (Graphic* g : scene.findComponents<Graphic>()) {
            // Scales a canvas 1080 units high to 720 pixels, a factor of 2/3. A rectangle with y
            // 30 and height 60 has its top at 90, so it lands at 720 - 60 = 660 and is 40 pixels
            // high.
            const float s = float(kHeight) / 1080;
            const Rect r = g->canvasRect();
            const SDL_FRect dst{r.x * s, kHeight - (r.y + r.h) * s, r.w * s, r.h * s};
            // Text is a Graphic too, so it is picked out first; any other graphic becomes a flat
            // rectangle in its colour.
            if (auto* t = dynamic_cast<Text*>(g)) {
                if (t->text.empty()) continue;
                SDL_Texture* tex = textTexture(t->text, int(t->resolvedFontSize() * s));
                int w = 0, h = 0;
                SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
                quads.push_back({tex, {dst.x, dst.y, float(w), float(h)}, toColor(t->color)});
            } else {
                fills.push_back({dst, toColor(g->color)});
            }
        }
        for (LineRenderer* lr : scene.findComponents<LineRenderer>()) {
            const float half = lr->width * cam->pixelsPerUnit() / 2;
            const SDL_Color c = toColor(lr->color);
            for (std::size_t i = 0; i < lr->points.size(); ++i) {
                // The modulo closes the outline: with four points, the last segment runs from
                // point 3 back to point 0.
                const Vec2 a = px(lr->points[i]), b = px(lr->points[(i + 1) % lr->points.size()]);
                const Vec2 d = b - a;
                const float len = d.length();
                // The segment's normal, scaled to half the line width in pixels: for d = (10, 0)
                // and half = 2 it is (0, 2), so the strip reaches 2 pixels to either side.
                const Vec2 n{-d.y / len * half, d.x / len * half};
                const Vec2 q[6] = {a + n, b + n, b - n, a + n, b - n, a - n};
                for (const Vec2& v : q) lineVertices.push_back({{v.x, v.y}, c, {0, 0}});
            }
        }
    }
    ~PlainScene() {
        // Textures belong to the renderer, and the renderer draws into the surface, so they are
        // released in that order.
        for (const Quad& q : quads) SDL_DestroyTexture(q.texture);
        if (font) TTF_CloseFont(font);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw() {
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer);
        for (const Quad& q : quads) {
            SDL_SetTextureColorMod(q.texture, q.tint.r, q.tint.g, q.tint.b);
            SDL_SetTextureAlphaMod(q.texture, q.tint.a);
            SDL_RenderCopyF(renderer, q.texture, nullptr, &q.dst);
        }
        // Without blending, translucent fills would overwrite the pixels below them. The
        // untextured line triangles use this mode too.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const Fill& f : fills) {
            SDL_SetRenderDrawColor(renderer, f.color.r, f.color.g, f.color.b, f.color.a);
            SDL_RenderFillRectF(renderer, &f.dst);
        }
        SDL_RenderGeometry(renderer, nullptr, lineVertices.data(), int(lineVertices.size()), nullptr, 0);
    }
};

void BM_GalleryPlainSdlFrame(benchmark::State& state) {
    auto rt = startGallery();
    PlainScene plain;
    for (auto _ : state) plain.draw();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GalleryEngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GalleryPlainSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Keeps each benchmark's time per frame for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            // MinTime adds a suffix to the name, so BM_GalleryEngineFrame/min_time:2.000 is cut at
            // the slash to give the key main looks up. The time is in the benchmark's own unit,
            // milliseconds for both.
            times[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto e = reporter.times.find("BM_GalleryEngineFrame"),
               p = reporter.times.find("BM_GalleryPlainSdlFrame");
    // A command-line filter can leave out either benchmark, and then no ratio is printed.
    if (e != reporter.times.end() && p != reporter.times.end() && p->second > 0)
        std::printf("gallery frame: engine %.3f ms, plain SDL %.3f ms, overhead ratio %.2f (goal <= 1.2)\n",
                    e->second, p->second, e->second / p->second);
    benchmark::Shutdown();
    return 0;
}
