#pragma once
// Long sounds played from their file a little at a time: a few short device buffers queued on a
// source and refilled as they finish, so a song costs a fraction of a second of samples instead
// of its whole length (twice: once decoded, once in the device's copy).

#include <memory>

namespace engine {

class AudioClip;

/// Plays a streamed clip (`AudioClip::isStreamed()`) on a device source it is given and does not
/// own. A background thread keeps the queue full while any stream plays and sleeps otherwise;
/// every method may be called from the main thread meanwhile. Looping reads the file's start
/// right after its end into the same queue, so the loop has no gap. A file that stops decoding
/// part-way logs an "AUDIO: ..." error once and ends there.
class AudioStream {
public:
    AudioStream(std::shared_ptr<const AudioClip> clip, unsigned source);
    /// Stops the source, takes the queue off it and releases the buffers.
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// Starts from `seconds` (clamped to the clip), whatever it did before.
    void play(float seconds = 0);
    void pause();
    void resume();
    /// Stops and empties the queue; `play` starts again.
    void stop();
    /// Takes effect at the next refill: a loop already queued past the end still plays.
    void setLoop(bool loop);
    /// True from `play` until the end of a clip that does not loop or `stop`; also while paused.
    bool isActive() const;
    bool isPaused() const;
    /// The position heard now, in seconds from the clip's start (wrapped when looping).
    float time() const;

    /// Refills every stream now. The background thread does this on its own; rendering a
    /// loopback device calls it between short slices, so tests hear a stream without gaps.
    static void serviceAll();
    /// The audio device is closing: every stream forgets its device ids (they are stale).
    static void deviceClosing();
    /// Streams alive (tests, benchmarks).
    static int count();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
