/*
 * Turns game time into a stream of PPM pictures. For a frame the caller asks due how many pictures
 * it stands for, then passes its pixels to write with that count. The first due that may record
 * opens the file; finish closes it and sets done_, after which both calls do nothing, so an object
 * records at most once.
 */
#include "engine/runtime/FrameRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include "engine/core/Console.h"

namespace engine {

FrameRecorder::FrameRecorder(RecordingConfig config) : config_(std::move(config)) {
    config_.fps = std::max(1, config_.fps);
}

FrameRecorder::~FrameRecorder() {
    if (file_) finish("the app quit");
}

int FrameRecorder::due(double now, const std::string& scene) {
    if (done_ || config_.path.empty()) return 0;
    const bool shown = config_.scene.empty() || scene == config_.scene;
    if (!started_) {
        if (!shown) return 0;
        // A reader that goes away must fail the write, not end the app.
        std::signal(SIGPIPE, SIG_IGN);
        file_ = std::fopen(config_.path.c_str(), "wb");
        if (!file_) {
            failed_ = true;
            finish(std::string("cannot open it: ") + std::strerror(errno));
            return 0;
        }
        started_ = true;
        start_ = now;
        Console::log("Recorder: recording to " + config_.path + ", " + std::to_string(config_.fps) +
                     " pictures a second" +
                     (config_.scene.empty() ? "" : " while " + config_.scene + " is shown"));
    } else if (!shown) {
        finish(config_.scene + " was left");
        return 0;
    }
    // Picture i shows game time i/fps from the start; a frame stands for every picture due by now.
    long total = static_cast<long>(std::floor((now - start_) * config_.fps + 1e-6)) + 1;
    // The limit counts pictures, not elapsed time: 2 seconds at 25 fps stop at 50.
    if (config_.seconds > 0) total = std::min(total, std::lround(config_.seconds * config_.fps));
    // At 25 fps, 0.1 s after the start, total is floor(2.5) + 1 = 3; with 1 picture written, 2 are
    // due. Only write advances the count, so pictures not written stay due.
    return static_cast<int>(std::max(0L, total - pictures_));
}

bool FrameRecorder::write(const std::uint8_t* rgb, int width, int height, int copies) {
    if (!file_ || done_) return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    for (int i = 0; i < copies; ++i) {
        if (std::fprintf(file_, "P6\n%d %d\n255\n", width, height) < 0 ||
            std::fwrite(rgb, 1, bytes, file_) != bytes) {
            failed_ = true;
            finish(std::string("writing failed: ") + std::strerror(errno));
            return false;
        }
        ++pictures_;
    }
    if (config_.seconds > 0 && pictures_ >= std::lround(config_.seconds * config_.fps))
        finish("its time is up");
    return true;
}

// fclose writes out what is still buffered, so a full disk may show only here and then marks the
// recording failed. Clearing file_ keeps the destructor from finishing twice.
void FrameRecorder::finish(const std::string& why) {
    done_ = true;
    const bool closed = !file_ || std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) failed_ = true;
    const std::string what = "Recorder: the recording to " + config_.path + " ended (" + why + ") after " +
                             std::to_string(pictures_) + " pictures";
    if (failed_)
        Console::error(what);
    else
        Console::log(what);
}

}  // namespace engine
