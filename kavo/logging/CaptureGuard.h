#pragma once
// A per-thread switch that tells the console capture to ignore what this thread reports, so a
// logger that writes to the engine's console does not see its own output come back.

namespace KavoUtils::Common::Logging {

class CaptureGuard {
public:
    /// The calling thread's flag; false on every new thread.
    static bool IgnoreCapture();
    static void IgnoreCapture(bool value);

    /// Sets the calling thread's flag for the lifetime of the scope and restores it afterwards.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool previous_;
    };

private:
    static thread_local bool _IgnoreCapture;
};

}  // namespace KavoUtils::Common::Logging
