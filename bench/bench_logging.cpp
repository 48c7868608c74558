// Log throughput: lines per second of the file logger against spdlog's basic file sink, both
// flushing every line, in the same run and on the same disk.

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Console.h"
#include "engine/platform/Paths.h"
#include "kavo/logging/FileLogger.h"
#include "kavo/logging/StackTrace.h"

namespace fs = std::filesystem;
using namespace KavoUtils::Common::Logging;

namespace {

const std::string kMessage = "Save file settings.sav written: 2048 bytes in 3 ms";

struct BenchFolder {
    BenchFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() /
               ("kavo-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(path);
        engine::Console::setOutput(engine::ConsoleOutput::None);
        engine::Paths::init("bench", path.string());
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

BenchFolder& folder() {
    static BenchFolder f;
    return f;
}

}  // namespace

// Calls `fn` `depth` frames further down, as application code a few calls deep would log. Outside
// the anonymous namespace, so its frames read like the application's own in the call stack.
__attribute__((noinline)) void callAtDepth(int depth, const std::function<void()>& fn) {
    if (depth <= 0) {
        fn();
        return;
    }
    callAtDepth(depth - 1, fn);
    benchmark::ClobberMemory();  // keeps the recursion from becoming a tail call
}

namespace {

// One logger shared by the benchmark's threads: thread 0 makes it before the timed loop, whose
// start the threads pass together.
std::shared_ptr<File::FileLogger> g_fileLogger;
std::shared_ptr<spdlog::logger> g_spdlog;

void BM_FileLogger(benchmark::State& state) {
    if (state.thread_index() == 0) {
        folder();
        g_fileLogger = std::make_shared<File::FileLogger>();
    }
    const Tags tags{"SAVE_FILE"};
    const std::function<void()> once = [&] { g_fileLogger->Log(tags, kMessage); };
    for (auto _ : state) callAtDepth(static_cast<int>(state.range(0)), once);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        g_fileLogger->Dispose();
        g_fileLogger.reset();
    }
}

void BM_SpdlogBasicFileSink(benchmark::State& state) {
    if (state.thread_index() == 0) {
        folder();
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
            (folder().path / "spdlog.log").string(), true);
        g_spdlog = std::make_shared<spdlog::logger>("bench", sink);
        g_spdlog->set_pattern("[%H-%M-%S]%v");
        g_spdlog->flush_on(spdlog::level::trace);
    }
    const std::function<void()> once = [&] { g_spdlog->info("[SAVE_FILE] {}", kMessage); };
    for (auto _ : state) callAtDepth(static_cast<int>(state.range(0)), once);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) g_spdlog.reset();
}

// The same entries as the file logger's, call stack included, written by spdlog: separates what
// the call stack costs from what the writer costs.
void BM_SpdlogBasicFileSinkWithCallStack(benchmark::State& state) {
    if (state.thread_index() == 0) {
        folder();
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
            (folder().path / "spdlog-stack.log").string(), true);
        g_spdlog = std::make_shared<spdlog::logger>("bench-stack", sink);
        g_spdlog->set_pattern("[%H-%M-%S]%v");
        g_spdlog->flush_on(spdlog::level::trace);
    }
    const std::function<void()> once = [&] {
        g_spdlog->info("[SAVE_FILE] {}\n{}\n", kMessage, StackTrace::CurrentFiltered());
    };
    for (auto _ : state) callAtDepth(static_cast<int>(state.range(0)), once);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) g_spdlog.reset();
}

}  // namespace

// The argument is the extra call depth below the benchmark loop.
BENCHMARK(BM_FileLogger)->Arg(0)->Arg(20);
BENCHMARK(BM_SpdlogBasicFileSink)->Arg(0)->Arg(20);
BENCHMARK(BM_SpdlogBasicFileSinkWithCallStack)->Arg(0)->Arg(20);
BENCHMARK(BM_FileLogger)->Arg(0)->Threads(4)->UseRealTime();
BENCHMARK(BM_SpdlogBasicFileSink)->Arg(0)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
