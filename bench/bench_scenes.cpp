// Every registered scene headless at 1280x720, each in a process of its own as the app runs it
// (--scene): the main thread's CPU time per frame for the update alone and for the update plus
// the software draw (mean and p99), the cost of changing into the scene, and resident memory.
// Then resident memory on the menu before and after 20 movie plays.
// Usage: bench_scenes [seconds per scene (3)] [scene name filter (all)] [movie plays (20)]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Frames.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/MovieDisplay.h"
#include "kavo/app/Launch.h"
#include "kavo/app/ShellScenes.h"

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Result {
    double updateMean = 0, updateP99 = 0, drawnMean = 0, drawnP99 = 0, changeMs = 0, residentMiB = 0;
    double menuMiB = 0, afterLogoMiB = 0, afterMoviesMiB = 0;
    int frames = 0, plays = 0;
};

void stats(std::vector<double> v, double& mean, double& p99) {
    if (v.empty()) return;
    mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.99))];
}

/// Runs the app in this (child) process on `scene` with the frame hooks that measure it.
Result measureScene(const std::string& scene, double seconds, int moviePlays, const std::string& movie) {
    Result r;
    const std::string root =
        (std::filesystem::temp_directory_path() / ("kavo-bench-scene-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(root);
    const std::string script = root + "/bench.txt";
    // The hooks end the run; the script only keeps it from ending on its own.
    std::ofstream(script) << "wait 900\nquit\n";

    std::vector<double> update, drawn;
    double frameEnd = 0, updateStart = 0, changeStart = 0;
    long frame = 0;
    const long changeAt = 60;  // the scene is built again here: a scene change into it
    bool changed = false;
    engine::Handle<engine::Object> playing;
    engine::FrameHooks::add(engine::FramePhase::BeforeUpdate, [&] {
        updateStart = frameEnd;
        if (changed && changeStart > 0) {
            r.changeMs = threadCpuMs() - changeStart;
            changeStart = 0;
        }
    });
    engine::FrameHooks::add(engine::FramePhase::AfterLateUpdate, [&] {
        const double updated = threadCpuMs();
        engine::RenderSystem::drawFrame();
        const double done = threadCpuMs();
        ++frame;
        if (frame > changeAt + 30 && updateStart > 0) {
            update.push_back(updated - updateStart);
            drawn.push_back(done - updateStart);
        }
        if (moviePlays > 0 && frame > 30) {
            // One movie after another on the resting menu, each released when it ends.
            if (r.menuMiB == 0) r.menuMiB = residentMiB();
            engine::Object* o = playing.get();
            auto* player = o ? o->getComponent<engine::MediaPlayer>() : nullptr;
            if (player && (player->isFinished() || !player->lastError().empty())) {
                engine::Object::destroy(o);
                playing = {};
                ++r.plays;
                // The app's menu comes after the logo movie: its figure is taken after one play.
                if (r.plays == 1) r.afterLogoMiB = -1;
            } else if (!o && r.afterLogoMiB < 0) {
                r.afterLogoMiB = residentMiB();
            } else if (!o && r.plays < moviePlays + 1) {
                engine::Object* m = engine::Object::create("bench movie");
                m->addComponent<engine::MovieDisplay>();
                m->addComponent<engine::MediaPlayer>().open(movie, engine::MediaPathKind::Absolute, true);
                playing = m->handle();
            } else if (!o && r.plays >= moviePlays + 1) {
                r.afterMoviesMiB = residentMiB();
                engine::Runtime::current()->quit(0);
            }
        } else if (frame >= changeAt + 30 + static_cast<long>(seconds * 60)) {
            r.residentMiB = residentMiB();
            engine::Runtime::current()->quit(0);
        }
    });
    engine::FrameHooks::add(engine::FramePhase::EndOfFrame, [&] {
        if (frame == changeAt && !changed && moviePlays == 0) {
            engine::SceneManager::loadScene(scene);
            changed = true;
            changeStart = threadCpuMs();
        }
        frameEnd = threadCpuMs();
    });

    KavoUtils::Interface::LaunchOptions options;
    std::string error;
    KavoUtils::Interface::parseCommandLine(
        {"--headless", "--data-root", root, "--scene", scene, "--script", script, "--seed", "7"}, options,
        error);
    KavoUtils::Interface::runApplication(options);
    r.frames = static_cast<int>(update.size());
    stats(update, r.updateMean, r.updateP99);
    stats(drawn, r.drawnMean, r.drawnP99);
    std::filesystem::remove_all(root);
    return r;
}

bool runChild(const std::string& scene, double seconds, int plays, const std::string& movie, Result& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The app's own console output is not the benchmark's.
        std::freopen("/dev/null", "w", stdout);
        const Result r = measureScene(scene, seconds, plays, movie);
        (void)!write(fds[1], &r, sizeof r);
        _exit(0);
    }
    close(fds[1]);
    const bool ok = read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const std::string filter = argc > 2 ? argv[2] : "";
    const int plays = argc > 3 ? std::atoi(argv[3]) : 20;
    engine::Console::setOutput(engine::ConsoleOutput::None);
    engine::Paths::setAssetsPath(KAVO_ASSETS_DIR);
    engine::Paths::setContentsPath(KAVO_CONTENTS_DIR);
    KavoUtils::Interface::registerShellScenes(engine::Paths::assetsPath() + "/product/product.json");
    std::vector<std::string> scenes;
    for (const auto& name : engine::SceneManager::sceneNames())
        if (name != "Init" && name.find(filter) != std::string::npos) scenes.push_back(name);
    engine::SceneManager::reset();

    std::printf("%-22s %7s %9s %9s %9s %9s %9s %8s\n", "scene (ms CPU/frame)", "frames", "upd mean",
                "upd p99", "+draw mn", "+draw p99", "change", "RSS MiB");
    double worst = 0;
    std::string worstName;
    for (const std::string& s : scenes) {
        Result r;
        if (!runChild(s, seconds, 0, "", r)) {
            std::printf("%-22s failed\n", s.c_str());
            continue;
        }
        std::printf("%-22s %7d %9.3f %9.3f %9.3f %9.3f %9.2f %8.1f\n", s.c_str(), r.frames, r.updateMean,
                    r.updateP99, r.drawnMean, r.drawnP99, r.changeMs, r.residentMiB);
        std::fflush(stdout);
        if (r.drawnP99 > worst) {
            worst = r.drawnP99;
            worstName = s;
        }
    }
    if (!worstName.empty())
        std::printf("worst p99 update+draw: %s %.2f ms = %.0f %% of a 60 Hz frame\n", worstName.c_str(),
                    worst, 100 * worst / (1000.0 / 60));

    if (plays > 0) {
        // The shortest generated movie (in any language's folder), so 20 plays take a minute
        // rather than several.
        std::string movie;
        std::uintmax_t smallest = UINTMAX_MAX;
        for (const auto& e : std::filesystem::recursive_directory_iterator(KAVO_CONTENTS_DIR))
            if (e.path().extension() == ".mp4" && e.file_size() < smallest) {
                smallest = e.file_size();
                movie = e.path().string();
            }
        Result r;
        if (!movie.empty() && runChild("Interface", seconds, plays, movie, r))
            std::printf(
                "menu RSS %.1f MiB before any movie, %.1f MiB after one (as after the logo); after %d "
                "more plays of %s: %.1f MiB (%+.1f MiB, goal within 10)\n",
                r.menuMiB, r.afterLogoMiB, r.plays - 1, std::filesystem::path(movie).filename().c_str(),
                r.afterMoviesMiB, r.afterMoviesMiB - r.afterLogoMiB);
    }
    return 0;
}
