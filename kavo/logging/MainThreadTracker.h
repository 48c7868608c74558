#pragma once
// Remembers which thread is the main thread, so code reached from worker threads can tell.

#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Component.h"

namespace KavoUtils::Common::ThreadTracker {

class MainThreadTracker : public engine::Component {
public:
    /// Whether the calling thread is the recorded main thread. With none recorded yet it warns
    /// and answers true.
    static bool IsMainThread();

protected:
    /// Records the creating thread as the main thread the first time.
    void awake() override;

private:
    static std::mutex lock_;
    static std::optional<std::thread::id> MainThread;
};

}  // namespace KavoUtils::Common::ThreadTracker
