#pragma once
// The movie player of the "VideoPlayer" scene: takes the waiting request, opens the movie
// (from the package contents, or a temporary copy), plays it at the saved movie volume with
// the controls the request asks for, and asks its navigator where to go when the movie ends
// or a control is used.
//
// Scene values (set by the scene builder): the controls, the display, the media player and the
// scene's monitor. Every control acts at most once per movie (`canClick`).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/shell/NavigationEventParams.h"
#include "kavo/video/MovieConfig.h"

namespace engine {
class Button;
class Image;
class MediaPlayer;
class MovieDisplay;
class Object;
class Slider;
enum class MediaError;
}  // namespace engine

namespace KavoUtils::Data {
class ISettings;
}
namespace KavoUtils::Events {
class MouseEventSystem;
}
namespace KavoUtils::Interface::Navigation {
class SceneInitMonitor;
}

namespace KavoUtils::Interface::Video {

class VideoPlayerNavigator;

enum class VideoForceState {
    NONE = 0,
    FORCE_DIRECTSHOW_NO_HW = 1,
    FORCE_DIRECTSHOW_HW = 2,
    FORCE_MF_NO_HW = 3,
    FORCE_MF_HW = 4
};

/// The media player's events as the player sees them.
enum class MediaPlayerEvent { ReadyToPlay, FirstFrameReady, FinishedPlaying, Error };

class FullscreenPlayer : public engine::Component {
public:
    /// Makes the player play a built-in test request; start-up switches it off.
    static bool isDebug;

    // Scene values
    engine::Handle<engine::Image> buttonFrame;
    engine::Handle<engine::Button> playButton, pauseButton, stopButton;
    engine::Handle<KavoUtils::Events::MouseEventSystem> backButton, skipButton;
    /// The movie volume, 0 to 1.
    engine::Handle<engine::Slider> volumeSlider;
    /// The position in the movie, in seconds.
    engine::Handle<engine::Slider> seekBar;
    engine::Handle<engine::Button> continueButton, restartButton;
    engine::Handle<engine::MovieDisplay> display;
    /// A DefaultVideoPlayerNavigator is added when none is set.
    engine::Handle<VideoPlayerNavigator> navigator;
    /// The media player on the same object (taken when the player starts).
    engine::Handle<engine::MediaPlayer> video;

    // State
    bool UsesTempFiles = false;
    std::shared_ptr<MovieConfig> config;
    /// Guards the controls against double use; set again by every movie loaded.
    bool canClick = false;
    /// The media player once the movie is ready, empty before and after.
    engine::Handle<engine::MediaPlayer> mediaPlayer;
    ::KavoUtils::Data::ISettings* settings = nullptr;
    /// The user drags the seek bar.
    bool seeking = false;
    /// The scene has been fully shown (the Navigator's completion event).
    bool sceneLoadFinished = false;
    engine::Handle<Navigation::SceneInitMonitor> SceneInitMonitor;

    FullscreenPlayer() = default;
    /// Copies keep the scene values, not the request or the state of a movie.
    FullscreenPlayer(const FullscreenPlayer& other);

    /// Always FORCE_MF_HW; nothing acts on it.
    static VideoForceState DetectVideoForceState() { return VideoForceState::FORCE_MF_HW; }
    /// The player of the active scene, or null (the action list hands new requests to it).
    static FullscreenPlayer* current();
    /// The path, inside the contents folder, of the movie file `movieName` in the current
    /// language: under the product's folder of that language, or the Romanian folder's copy (with a
    /// warning) when that language's file is missing. Only names the file; it need not exist.
    static std::string contentsPathOfMovie(const std::string& movieName);

    /// Consumes the waiting request and plays it with its control layout; without one, logs the
    /// error and goes back to "Interface".
    void GetConfig();
    /// Unloads the current movie and starts loading `movie`.
    void LoadVideo(const std::shared_ptr<MovieConfig>& movie);
    void Play();
    void Pause();
    void Stop();
    /// Stores the volume in the settings and applies it to the movie.
    void movieVolumeChange(float value);
    void SetControlUIVisibility(bool state);
    void videoDone();
    /// Stores `nav` and gives it the current request.
    void SetNavigator(VideoPlayerNavigator* nav);
    /// Whether a movie is ready.
    bool checkVideo() const;
    void loadScene(const std::string& levelName);
    /// Pointer handlers of the back and skip buttons (act on CLICK).
    void goBack(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void doSkip(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void doRestart();
    void doContinue();
    void playerStateChanged(MediaPlayerEvent event, engine::MediaError error);
    /// The movie did not open in time: it is given up and the player moves on exactly as at
    /// the movie's end, once the loading screen has finished uncovering the player.
    void SceneInitTimeout();
    void UnloadCurrentVideo();
    void doNavComplete(const Events::NavigationParamsPtr& param);

    /// The asynchronous loader of the default path: a temporary copy when the request forces
    /// one or the playback mode asks for files, else the package contents.
    engine::Routine LoadFromStreamingAssets(std::string movieName, bool forceTempFile);
    engine::Routine moveOnWhenIdle();
    // Alternative loaders, not used on the default path.
    /// "Video/" + the name in the data folder when it exists, else from the resources.
    void LoadFromPersistentData(const std::string& movieName);
    /// "./Video/" + the name in the working folder when it exists, else from the resources.
    void LoadFromWorkingFolder(const std::string& movieName);
    /// The resource named like the movie without its extension, copied to a temporary ".mp4".
    void LoadFromResources(const std::string& movieName);
    /// The package contents, with automatic start.
    void LoadDirect(const std::string& movieName);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool controlsMayAct() const;
    void keepControlsWhenNothingHappened(const std::shared_ptr<MovieConfig>& before);
    bool tempFilesFromFileSystem() const;
    void reportReady();
    static void show(engine::Component* c, bool visible);

    engine::RoutineId loader_ = 0;
    float lastSought_ = -1.f;
};

}  // namespace KavoUtils::Interface::Video
