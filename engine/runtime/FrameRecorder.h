#pragma once
// Writes the frames the app draws as the pictures of a movie: one picture every 1/fps seconds of
// game time, so a run that is not paced by the wall clock still gives a movie at real speed.

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

struct RecordingConfig {
    /// Where the pictures go, as one stream of binary PPM pictures (a file or a named pipe);
    /// empty: nothing is recorded.
    std::string path = {};
    /// Pictures per second of game time.
    int fps = 25;
    /// Record only while this scene is shown, from the first time it is; empty: from the start.
    std::string scene;
    /// Seconds of game time to record; 0: until the app quits (or the scene is left).
    double seconds = 0;
};

class FrameRecorder {
public:
    explicit FrameRecorder(RecordingConfig config);
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    /// For the frame at game time `now` (seconds) showing `scene`: how many pictures it stands
    /// for (0 when none is due; more than 1 when a long frame skipped past several). Opens the
    /// file when the recording starts and ends it when it is over (see `done`).
    int due(double now, const std::string& scene);
    /// Writes `copies` pictures of `rgb` (3 bytes a pixel, rows top down). False (logged) when
    /// the file cannot take them; the recording is then over.
    bool write(const std::uint8_t* rgb, int width, int height, int copies);

    /// Pictures are being taken: the recording started and is not over.
    bool recording() const { return started_ && !done_; }
    /// The recording is over: its time is up, its scene was left, or writing failed.
    bool done() const { return done_; }
    /// Writing failed (or the file could not be opened).
    bool failed() const { return failed_; }
    long pictures() const { return pictures_; }
    const RecordingConfig& config() const { return config_; }

private:
    void finish(const std::string& why);
    RecordingConfig config_;
    std::FILE* file_ = nullptr;
    bool started_ = false, done_ = false, failed_ = false;
    double start_ = 0;
    long pictures_ = 0;
};

}  // namespace engine
