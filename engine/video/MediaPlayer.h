#pragma once
// A movie player component: open a file, play, pause, seek, volume, events, and the latest
// frame as RGBA pixels for whoever draws it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

/// Where a movie path is relative to.
enum class MediaPathKind {
    Absolute,            ///< an absolute file path
    RelativeToProject,   ///< the working folder of the application
    RelativeToContents,  ///< the package contents shipped with the application (Paths::contentsPath)
    RelativeToData,      ///< the application's data folder (Paths::persistentDataPath)
};

/// Why a movie cannot be played.
enum class MediaError {
    None,
    FileNotFound,       ///< no file at the path, or a path that leaves its folder
    LoadFailed,         ///< the file is empty, truncated or not a movie
    PlayerUnavailable,  ///< the player itself could not start
};
/// "NONE", "FILE_NOT_FOUND", "LOAD_FAILED", "PLAYER_UNAVAILABLE".
std::string_view mediaErrorName(MediaError error);

/// Plays one movie file at a time with its sound (headless: no sound output, same timing).
/// Every event is raised on the main thread during a frame; a file that cannot be played (missing,
/// truncated, empty, not a movie) raises `error`, never hangs. While it plays it wakes the loop
/// for each new frame and event, so a movie is drawn at its own frame rate, not the display's. The frame
/// buffer is transient: read it in the frame, do not keep the pointer.
class MediaPlayer : public Component {
public:
    MediaPlayer();
    /// Copies the settings (volume, loop), not the open movie.
    MediaPlayer(const MediaPlayer& other);
    ~MediaPlayer() override;

    // Events (main thread)
    /// The file was opened: duration is known, playback can start.
    Event<> ready;
    /// The first frame of the opened file is in the frame buffer.
    Event<> firstFrame;
    /// Playback reached the end (not raised when looping). The last frame stays.
    Event<> finished;
    /// The file cannot be played: the code and a text that says why. Nothing more is raised
    /// for this file.
    Event<MediaError, const std::string&> error;

    // Control
    /// Opens a local movie file, replacing the current one; paused until `play`. A path that
    /// is not an existing file raises `error` on the next frame.
    void open(const std::string& path);
    /// Opens `path` relative to the folder of `kind` (a relative path must stay inside it);
    /// with `autoStart` it plays as soon as it is ready.
    void open(const std::string& path, MediaPathKind kind, bool autoStart);
    /// The file a path of a kind names ("" when it would leave its folder).
    static std::string resolvePath(const std::string& path, MediaPathKind kind);
    /// Starts opening the player's library on a thread of its own (it is opened at run time, when
    /// a player starts, and closed when the last one ends), so that a movie about to be shown
    /// need not wait for it: the app calls it as it starts and on the way to a movie.
    static void preloadLibrary();
    /// Releases the movie and the frame buffer.
    void close();
    /// Starts or continues; after the end, plays again from the start.
    void play();
    void pause();
    /// Pauses and rewinds to the start.
    void stop();
    /// Jumps to `seconds` from the start (clamped to the movie).
    void seek(double seconds);
    /// Gain from 0 (silent) to 1 (full), clamped; 0.5 is half the amplitude.
    void setVolume(float volume);
    float volume() const { return volume_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }

    // State
    const std::string& path() const { return path_; }
    bool isOpen() const;
    /// Opened and ready to play (after `ready`).
    bool isPrepared() const;
    bool isPlaying() const;
    bool isFinished() const;
    /// The last error text ("" when none) and its code.
    const std::string& lastError() const;
    MediaError lastErrorCode() const;
    /// Movie length in seconds (0 until ready).
    double duration() const;
    /// Current position in seconds.
    double position() const;

    // The latest frame: RGBA, 4 bytes per pixel, `framePitch()` bytes per row, alpha 255.
    /// Null before the first frame. Converted when first asked for after a new frame (a frame
    /// no one reads costs no conversion); call on the main thread.
    const std::uint8_t* framePixels() const;
    /// The order of a pixel's four bytes in memory; X is the byte that holds no colour.
    enum class FrameLayout { RGBX, BGRX, XRGB, XBGR };
    /// The same frame with its bytes in `layout`, so a drawer gets it in the layout of what it
    /// draws into and copies it without converting. X is 255 when `opaque`, and undefined
    /// otherwise, which saves a pass over every frame for a drawer that ignores it.
    /// framePixels() is frameIn(FrameLayout::RGBX, true).
    const std::uint8_t* frameIn(FrameLayout layout, bool opaque) const;
    /// Frames are made no larger than `width` x `height` pixels, the movie's shape kept, so a
    /// drawer that shows the movie smaller than its own size gets it at the size it draws;
    /// 0 x 0 (the default) gives the movie's own size. Never enlarges.
    void setMaxFrameSize(int width, int height);
    int frameWidth() const;
    int frameHeight() const;
    int framePitch() const;
    /// Counts the frames delivered since `open`, so a drawer can tell a new one.
    std::uint64_t frameCount() const;
    /// Counts the different pictures among the frames drawn: a frame the same as the one before
    /// (a still held in the movie) does not count, so a drawer redraws only for a new picture.
    std::uint64_t pictureCount() const;
    /// The rows, first to last, in which the latest picture differs from the picture before it
    /// (all of them when that one was not drawn at this size).
    void changedRows(int& first, int& last) const;

    struct Impl;

protected:
    void update() override;
    void onDestroy() override;

private:
    void openFile(const std::string& file, const std::string& askedFor);
    std::shared_ptr<Impl> impl_;
    std::string path_;
    float volume_ = 1.f;
    bool loop_ = false;
    int maxFrameWidth_ = 0, maxFrameHeight_ = 0;
};

}  // namespace engine
