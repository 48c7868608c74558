// The cost of one headless frame with many components updating, reported per component, and
// against a plain loop doing the same work on the same objects measured in the same run
// (`x_plain_loop`): the engine's own share of a frame, so a slower update loop shows in one run
// whatever the machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"

namespace {

/// A typical small behaviour: reads time, moves its object a little.
class Drifter : public engine::Component {
public:
    void drift() {
        auto p = transform().localPosition();
        p.x += engine::Time::deltaTime() * 0.01f;
        transform().setLocalPosition(p);
    }

protected:
    void update() override { drift(); }
};

/// Seconds per call of `fn`, timed over `calls` calls.
template <class Fn>
double secondsPerCall(int calls, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    const auto root = std::filesystem::temp_directory_path() / "kavo-bench-frame";
    engine::Paths::init("bench", root.string());
    engine::RuntimeConfig config;
    config.headless = true;
    config.paced = false;
    engine::Runtime runtime(config);
    const int count = static_cast<int>(state.range(0));
    std::vector<Drifter*> drifters;
    engine::SceneManager::registerScene("Bench", [count, &drifters](engine::Scene& scene) {
        // Ten components per object, under a hundred parents, as scenes nest their objects.
        std::vector<engine::Object*> parents;
        for (int i = 0; i < 100; ++i) parents.push_back(scene.createObject("parent"));
        for (int i = 0; i < count / 10; ++i) {
            engine::Object* o = engine::Object::create("o", parents[i % parents.size()]);
            for (int k = 0; k < 10; ++k) drifters.push_back(&o->addComponent<Drifter>());
        }
    });
    engine::SceneManager::loadScene("Bench");
    runtime.stepFrames(2);
    for (auto _ : state) runtime.step();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    // The reference: the components' work called straight from a vector, with nothing of the
    // frame around it. Interleaved rounds, the median ratio, so both see the same machine.
    std::vector<double> ratios;
    for (int round = 0; round < 7; ++round) {
        const double engineFrame = secondsPerCall(50, [&] { runtime.step(); });
        const double plainLoop = secondsPerCall(50, [&] {
            for (Drifter* d : drifters) d->drift();
            benchmark::ClobberMemory();
        });
        ratios.push_back(engineFrame / plainLoop);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["x_plain_loop"] = ratios[ratios.size() / 2];
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
