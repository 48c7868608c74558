// The magazine scene headless at 1280 x 720: the cost of an idle frame, the cost of turning a
// page (the next spread of the window decoded, the one leaving it released, the page areas
// remade), and the resident memory while paging through every spread.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderComponent.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/magazine/VirtualRevista.h"
#include "kavo/scenes/MagazineScenes.h"

namespace {

namespace VR = KavoUtils::Interface::VirtualRevista;

// Runs the magazine viewer on a headless runtime and times single frames and page turns. Each
// benchmark builds its own Magazine, whose constructor loads the scene and looks up the viewer,
// and gives up with an error when there is no viewer or it has no pages. The page-turn benchmark
// also reads resident memory before and after its timed loop: resident pages times the page size,
// so 25600 pages of 4096 bytes give 100 MB.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1 << 20);
}

struct Magazine {
    std::unique_ptr<engine::Runtime> runtime;
    VR::VirtualRevista* viewer = nullptr;

    // Sorting layers and scenes are registered before the load, and the viewer is looked up after
    // three frames. It stays null if the scene has none, so callers check it before turning pages.
    Magazine() {
        engine::Console::setOutput(engine::ConsoleOutput::Stderr);
        engine::Paths::init("bench", "/tmp/kavo-bench-magazine");
        engine::RuntimeConfig c;
        c.headless = true;
        c.paced = false;
        runtime = std::make_unique<engine::Runtime>(c);
        engine::SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        KavoUtils::Interface::registerMagazineScenes();
        engine::SceneManager::loadScene("Revista");
        runtime->stepFrames(3);
        viewer = engine::SceneManager::activeScene().findComponent<VR::VirtualRevista>();
    }
    /// Turns one page, bouncing between the first and the last spread.
    void turn(bool& forward) {
        const int last = static_cast<int>(viewer->pages.size()) - 1;
        // The direction changes only at the ends, so three spreads go 0, 1, 2, 1, 0. With a single
        // spread both tests match and the second one wins.
        if (viewer->currentDefinitionIndex == last) forward = false;
        if (viewer->currentDefinitionIndex == 0) forward = true;
        forward ? viewer->GoNext() : viewer->GoPrev();
        runtime->step();
    }
};

void BM_MagazineIdleFrame(benchmark::State& state) {
    Magazine m;
    if (!m.viewer || m.viewer->pages.empty()) {
        state.SkipWithError("the demo magazine is not built");
        return;
    }
    for (auto _ : state) m.runtime->step();
}

void BM_MagazinePageTurn(benchmark::State& state) {
    Magazine m;
    if (!m.viewer || m.viewer->pages.empty()) {
        state.SkipWithError("the demo magazine is not built");
        return;
    }
    bool forward = true;
    m.turn(forward);
    m.turn(forward);
    // Hands freed heap memory back to the system, here and after the loop, so the two figures can
    // be compared without counting what the allocator merely keeps for reuse.
    malloc_trim(0);
    const double afterThree = residentMegabytes();
    for (auto _ : state) m.turn(forward);
    malloc_trim(0);
    state.counters["resident_after_three_spreads_MB"] = afterThree;
    state.counters["resident_after_paging_MB"] = residentMegabytes();
    state.counters["spreads_loaded"] = m.viewer->loadedSpreadCount();
    state.counters["spreads"] = static_cast<double>(m.viewer->pages.size());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_MagazineIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MagazinePageTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
