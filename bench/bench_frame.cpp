// The cost of one headless frame with many components updating, reported per component.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"

namespace {

/// A typical small behaviour: reads time, moves its object a little.
class Drifter : public engine::Component {
protected:
    void update() override {
        auto p = transform().localPosition();
        p.x += engine::Time::deltaTime() * 0.01f;
        transform().setLocalPosition(p);
    }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    const auto root = std::filesystem::temp_directory_path() / "kavo-bench-frame";
    engine::Paths::init("bench", root.string());
    engine::RuntimeConfig config;
    config.headless = true;
    config.paced = false;
    engine::Runtime runtime(config);
    const int count = static_cast<int>(state.range(0));
    engine::SceneManager::registerScene("Bench", [count](engine::Scene& scene) {
        // Ten components per object, under a hundred parents, as scenes nest their objects.
        std::vector<engine::Object*> parents;
        for (int i = 0; i < 100; ++i) parents.push_back(scene.createObject("parent"));
        for (int i = 0; i < count / 10; ++i) {
            engine::Object* o = engine::Object::create("o", parents[i % parents.size()]);
            for (int k = 0; k < 10; ++k) o->addComponent<Drifter>();
        }
    });
    engine::SceneManager::loadScene("Bench");
    runtime.stepFrames(2);
    for (auto _ : state) runtime.step();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
