/*
 * Records one thread as the main thread and answers whether a caller runs on it. The first awake()
 * to run stores its thread id, and IsMainThread() compares against that id. Both copy the shared
 * id under the lock and release it before logging, since the mutex is not recursive and a logger
 * that called IsMainThread() would otherwise block on its own thread.
 */
#include "kavo/logging/MainThreadTracker.h"

#include "kavo/logging/KAVOLogger.h"

namespace KavoUtils::Common::ThreadTracker {

using KavoUtils::Common::Logging::KAVOLogger;

std::mutex MainThreadTracker::lock_;
std::optional<std::thread::id> MainThreadTracker::MainThread;

void MainThreadTracker::awake() {
    const std::thread::id current = std::this_thread::get_id();
    std::optional<std::thread::id> recorded;
    {
        std::lock_guard lock(lock_);
        recorded = MainThread;
        // A recorded id is never replaced, so a later awake() on another thread reports an error
        // and changes nothing.
        if (!recorded) MainThread = current;
    }
    if (!recorded) return;
    if (*recorded == current) {
        KAVOLogger::Log(
            "MainThreadTracker was added more than once; this is harmless, but one MainThreadTracker is "
            "enough");
    } else {
        KAVOLogger::LogError(
            "MainThreadTracker was created on a different thread than the main thread it first registered; "
            "this "
            "should never happen");
    }
}

bool MainThreadTracker::IsMainThread() {
    std::optional<std::thread::id> recorded;
    {
        std::lock_guard lock(lock_);
        recorded = MainThread;
    }
    if (!recorded) {
        KAVOLogger::LogWarning(
            "No main thread is recorded: a MainThreadTracker must be added at least once to a scene object. "
            "Answering that this is the main thread");
        return true;
    }
    return *recorded == std::this_thread::get_id();
}

}  // namespace KavoUtils::Common::ThreadTracker
