/*
 * Holds what the main loop consults between frames: whether to stay awake, when to wake at the
 * latest, work posted to it and the hooks of each phase. Posted work has a lock and its wake
 * function is atomic; the rest is shared without locking, so it belongs on one thread.
 */
#include "engine/runtime/Frames.h"

#include "engine/core/Console.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {
bool g_awake = false;
// Infinity means that no wake was asked for; wakeAt only moves it earlier, until clear.
double g_nextWake = std::numeric_limits<double>::infinity();

struct Posted {
    std::mutex lock;
    std::vector<std::function<void()>> work;
    std::atomic<void (*)()> wake{nullptr};
};
Posted& posted() {
    static Posted p;
    return p;
}

struct Hooks {
    int lastId = 0;
    std::map<FramePhase, std::vector<std::pair<int, FrameHooks::Hook>>> byPhase;
};
Hooks& hooks() {
    static Hooks h;
    return h;
}
}  // namespace

void Frames::keepAwake() { g_awake = true; }
void Frames::wakeAt(double t) { g_nextWake = std::min(g_nextWake, t); }
bool Frames::awake() { return g_awake; }
double Frames::nextWake() { return g_nextWake; }
void Frames::clear() {
    g_awake = false;
    g_nextWake = std::numeric_limits<double>::infinity();
}

void MainThread::post(std::function<void()> work) {
    Posted& p = posted();
    {
        std::lock_guard lock(p.lock);
        p.work.push_back(std::move(work));
    }
    // Called after the lock is released, so a slow wake does not hold up other posters.
    if (auto wake = p.wake.load()) wake();
}

void MainThread::drain() {
    Posted& p = posted();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(p.lock);
        // Swapped out so the work runs unlocked: it may itself post, and what it posts waits for
        // the next drain.
        work.swap(p.work);
    }
    for (auto& w : work) w();
}

void MainThread::setWakeFunction(void (*wake)()) { posted().wake = wake; }

int FrameHooks::add(FramePhase phase, Hook hook) {
    Hooks& h = hooks();
    h.byPhase[phase].emplace_back(++h.lastId, std::move(hook));
    return h.lastId;
}

void FrameHooks::remove(int id) {
    for (auto& [phase, list] : hooks().byPhase) std::erase_if(list, [id](const auto& e) { return e.first == id; });
}

void FrameHooks::run(FramePhase phase) {
    auto it = hooks().byPhase.find(phase);
    if (it == hooks().byPhase.end() || it->second.empty()) return;
    // A hook removed during this run is still called from the copy; one added waits for the next
    // run.
    auto list = it->second;  // a hook may add or remove hooks
    for (auto& [id, hook] : list) {
        // A module's failure is reported and the frame goes on, as for a component's hook.
        try {
            hook();
        } catch (...) {
            Console::exception(std::current_exception());
        }
    }
}

// lastId is kept, so an id from before cannot remove a later hook.
void FrameHooks::clear() { hooks().byPhase.clear(); }

}  // namespace engine
