// The cost of one settings write: encrypt, write a temporary file, sync, rename, for both back
// ends, against the parts it is made of and against the unsafe truncate-and-write it replaces.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/SaveFile.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/product/ProductConfig.h"

using KavoUtils::Data::IO::StandaloneSaveFileIO;
using KavoUtils::Interface::Data::SaveDataManager;

namespace {

// A headless runtime with the demo product, its data on the disk (not a RAM folder), so the
// syncs cost what they cost on a user's machine.
struct Setup {
    std::filesystem::path root;
    std::unique_ptr<engine::Runtime> runtime;
    SaveDataManager* settings = nullptr;

    Setup() {
        engine::Console::setOutput(engine::ConsoleOutput::None);
        root = std::filesystem::current_path() / ("bench-settings-" + std::to_string(::getpid()));
        engine::Paths::init("bench", root.string());
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{.headless = true, .paced = false});
        auto& config =
            engine::Object::create("PRODUCT_CONFIG")->addComponent<KavoUtils::Interface::ProductConfig>();
        std::string error;
        if (!config.loadFromFile(engine::Paths::assetsPath() + "/product/product.json", error)) std::abort();
        settings = SaveDataManager::getInstance();
    }
    ~Setup() {
        StandaloneSaveFileIO::waitForPendingWrites();
        SaveDataManager::destroyInstance();
        runtime.reset();
        std::filesystem::remove_all(root);
    }
    std::string storedText() {
        return KavoUtils::Data::IO::Common::Crypto().Encrypt(settings->saveFile().text());
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// What the user waits for: the setter returns once the preference store is synced and the
// documents-folder write is queued.
void BM_SettingsSetterOnTheMainThread(benchmark::State& state) {
    auto& s = setup();
    int i = 0;
    for (auto _ : state) {
        s.settings->setMovieVolume((i++ % 2) ? 0.5f : 0.75f);
        if (i % 32 == 0) {
            state.PauseTiming();
            StandaloneSaveFileIO::waitForPendingWrites();
            s.runtime->step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SettingsSetterOnTheMainThread)->Unit(benchmark::kMicrosecond);

// One whole write: both back ends on disk, encrypted, synced and renamed.
void BM_SettingsWriteToDisk(benchmark::State& state) {
    auto& s = setup();
    int i = 0;
    for (auto _ : state) {
        s.settings->setMovieVolume((i++ % 2) ? 0.5f : 0.75f);
        StandaloneSaveFileIO::waitForPendingWrites();
        if (i % 32 == 0) {
            state.PauseTiming();
            s.runtime->step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SettingsWriteToDisk)->Unit(benchmark::kMicrosecond);

void BM_EncryptSettings(benchmark::State& state) {
    auto& s = setup();
    const std::string text = s.settings->saveFile().text();
    const KavoUtils::Data::IO::Common::Crypto crypto;
    for (auto _ : state) benchmark::DoNotOptimize(crypto.Encrypt(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EncryptSettings)->Unit(benchmark::kMicrosecond);

void BM_AtomicWriteOfTheStoredText(benchmark::State& state) {
    auto& s = setup();
    const std::string stored = s.storedText();
    const std::string path = (s.root / "atomic.sav").string();
    std::string error;
    for (auto _ : state)
        if (!engine::AtomicFile::write(path, stored, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_AtomicWriteOfTheStoredText)->Unit(benchmark::kMicrosecond);

// The write it replaces: truncate, then write; a crash in between loses the settings.
void BM_TruncateAndWriteOfTheStoredText(benchmark::State& state) {
    auto& s = setup();
    const std::string stored = s.storedText();
    const auto path = s.root / "plain.sav";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << stored;
    }
}
BENCHMARK(BM_TruncateAndWriteOfTheStoredText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
