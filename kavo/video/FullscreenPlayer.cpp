/*
 * Runs the movie screen: it takes the pending MovieConfig, finds the file, opens it in a
 * MediaPlayer and leaves every way out to a navigator. GetConfig passes the request to LoadVideo,
 * whose loader routine opens the movie; the player's events then arrive in playerStateChanged,
 * which starts it. The handle video is the player component itself, while mediaPlayer is set only
 * once a movie is ready, and the controls and update work through the latter. canClick lets one
 * control act per request.
 */
#include "kavo/video/FullscreenPlayer.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/MovieDisplay.h"
#include "kavo/data/FileUtils.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/ISettings.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
#include "kavo/shell/SceneInitMonitor.h"
#include "kavo/video/DefaultVideoPlayerNavigator.h"
#include "kavo/video/MobileVideoPlaybackMode.h"
#include "kavo/video/VideoPlayerNavigator.h"

namespace KavoUtils::Interface::Video {

using engine::MediaPathKind;
using engine::MediaPlayer;
using ::KavoUtils::Data::IO::IOUtility;
using Navigation::Navigator;

bool FullscreenPlayer::isDebug = true;
static const engine::ProcessState::Registrar g_debugReset{"FullscreenPlayer",
                                                          [] { FullscreenPlayer::isDebug = true; }};

// Copies the scene references only. The request, the settings, the loader and the ready movie stay
// at their defaults, and the copy's own start sets them up.
FullscreenPlayer::FullscreenPlayer(const FullscreenPlayer& other)
    : engine::Component(other),
      buttonFrame(other.buttonFrame),
      playButton(other.playButton),
      pauseButton(other.pauseButton),
      stopButton(other.stopButton),
      backButton(other.backButton),
      skipButton(other.skipButton),
      volumeSlider(other.volumeSlider),
      seekBar(other.seekBar),
      continueButton(other.continueButton),
      restartButton(other.restartButton),
      display(other.display),
      navigator(other.navigator),
      video(other.video),
      SceneInitMonitor(other.SceneInitMonitor) {}

FullscreenPlayer* FullscreenPlayer::current() {
    return engine::SceneManager::activeScene().findComponent<FullscreenPlayer>();
}

// A control that the scene leaves out, or that is already destroyed, is skipped, so callers pass
// handles' results unchecked.
void FullscreenPlayer::show(engine::Component* c, bool visible) {
    if (c && !c->isDestroyed()) c->object().setActive(visible);
}

// The order matters: the navigator, the player and all listeners must be in place before GetConfig
// at the end, which hands the request to the navigator and begins loading.
void FullscreenPlayer::start() {
    UsesTempFiles = true;
    if (!SceneInitMonitor) {
        if (Navigation::SceneInitMonitor* m = Navigation::SceneInitMonitor::Instance())
            SceneInitMonitor = m->handle<Navigation::SceneInitMonitor>();
    }
    auto self = handle<FullscreenPlayer>();
    if (Navigation::SceneInitMonitor* m = SceneInitMonitor.get()) {
        // The timeout covers a movie that is never reported ready; reportReady ends the wait in
        // the normal case.
        m->SetTimeout(10);
        m->TimedOut.add([self] {
            if (FullscreenPlayer* p = self.get()) p->SceneInitTimeout();
        });
    } else {
        // The movie still plays without a monitor, since its users check for null, but no timeout
        // then ends a load that hangs.
        engine::Console::warning("VideoPlayer: the scene has no SceneInitMonitor", &object());
    }

    if (isDebug) {
        KavoUtils::Data::installSavedSettings();
        MovieConfig::Create("cap1part2.mp4", "Interface", "Interface", true, true, true, true, false,
                            MovieConfig::MovieType::NORMAL, false);
    }
    // A navigator set by the scene or through SetNavigator is kept. There is no request to give it
    // yet; GetConfig does that.
    if (!navigator) SetNavigator(&object().addComponent<DefaultVideoPlayerNavigator>());

    if (!video) video = object().getOrAddComponent<MediaPlayer>().handle<MediaPlayer>();
    // The player cannot keep the movie volume without the settings store; a screen opened on
    // its own (a tester's --scene) has not installed it yet.
    KavoUtils::Data::installSavedSettings();
    settings = ::KavoUtils::Data::SettingsFactory::Settings();
    if (engine::Slider* volume = volumeSlider.get()) {
        volume->minValue = 0;
        volume->maxValue = 1;
        // Set silently, so that opening the screen does not write the setting back.
        volume->setValueWithoutNotify(settings ? settings->MovieVolume() : 1.f);
        volume->onValueChanged.add([self](float v) {
            if (FullscreenPlayer* p = self.get()) p->movieVolumeChange(v);
        });
    }

    if (engine::Button* b = playButton.get())
        b->onClick.add([self] {
            if (FullscreenPlayer* p = self.get()) p->Play();
        });
    if (engine::Button* b = pauseButton.get())
        b->onClick.add([self] {
            if (FullscreenPlayer* p = self.get()) p->Pause();
        });
    if (engine::Button* b = stopButton.get())
        b->onClick.add([self] {
            if (FullscreenPlayer* p = self.get()) p->Stop();
        });
    if (KavoUtils::Events::MouseEventSystem* b = backButton.get())
        b->MouseEvent.add([self](engine::Object* target, KavoUtils::Events::MouseEventType type) {
            if (FullscreenPlayer* p = self.get()) p->goBack(target, type);
        });
    if (KavoUtils::Events::MouseEventSystem* b = skipButton.get())
        b->MouseEvent.add([self](engine::Object* target, KavoUtils::Events::MouseEventType type) {
            if (FullscreenPlayer* p = self.get()) p->doSkip(target, type);
        });
    // Wired once here rather than with each request, so a movie played in place does not stack
    // a second listener on the same button.
    if (engine::Button* b = continueButton.get())
        b->onClick.add([self] {
            if (FullscreenPlayer* p = self.get()) p->doContinue();
        });
    if (engine::Button* b = restartButton.get())
        b->onClick.add([self] {
            if (FullscreenPlayer* p = self.get()) p->doRestart();
        });

    if (MediaPlayer* v = video.get()) {
        v->ready.add([self] {
            if (FullscreenPlayer* p = self.get()) p->playerStateChanged(MediaPlayerEvent::ReadyToPlay, {});
        });
        v->firstFrame.add([self] {
            if (FullscreenPlayer* p = self.get())
                p->playerStateChanged(MediaPlayerEvent::FirstFrameReady, {});
        });
        v->finished.add([self] {
            if (FullscreenPlayer* p = self.get())
                p->playerStateChanged(MediaPlayerEvent::FinishedPlaying, {});
        });
        v->error.add([self](engine::MediaError code, const std::string&) {
            if (FullscreenPlayer* p = self.get()) p->playerStateChanged(MediaPlayerEvent::Error, code);
        });
    }
    // The event system is shared and can outlive this player; the handle turns a late call into
    // nothing.
    Events::NavigationEventSystem::getInstance()->NavigationCompleteEvent.add(
        [self](const Events::NavigationParamsPtr& param) {
            if (FullscreenPlayer* p = self.get()) p->doNavComplete(param);
        });

    GetConfig();
}

// Null removes the navigator, after which the movie's end and the navigation buttons lead nowhere.
// A navigator set while a movie is open gets the current request at once.
void FullscreenPlayer::SetNavigator(VideoPlayerNavigator* nav) {
    navigator = nav ? nav->handle<VideoPlayerNavigator>() : engine::Handle<VideoPlayerNavigator>();
    if (nav) nav->config = config;
}

// Consume hands a request out once, so each call needs a new MovieConfig::Create before it;
// otherwise it ends in the branch that leaves for the main interface.
void FullscreenPlayer::GetConfig() {
    config = MovieConfig::Consume();
    if (VideoPlayerNavigator* nav = navigator.get()) nav->config = config;
    canClick = true;
    if (!config) {
        engine::Console::error("No MovieConfig was found, it was either already consumed, or never created!");
        // Uncovers the scene, so the change to the main interface is not held up for the timeout.
        reportReady();
        DefaultVideoPlayerNavigator::LoadLevelWhenIdle(*this, "Interface");
        return;
    }
    LoadVideo(config);
    SetControlUIVisibility(config->showControlUI);
    // Restart and continue take the place of back and skip; the two pairs are not shown together.
    if (config->showRestartAndContinue) {
        show(backButton.get(), false);
        show(skipButton.get(), false);
        show(restartButton.get(), true);
        show(continueButton.get(), true);
    } else {
        show(backButton.get(), true);
        show(skipButton.get(), config->skipable);
        show(restartButton.get(), false);
        show(continueButton.get(), false);
    }
    // Must come last, because the branch above may have shown the button. With
    // showRestartAndContinue false, skipable true and hideBackButton true, only skip remains.
    if (config->hideBackButton) show(backButton.get(), false);
}

// An earlier loader is stopped before a new one starts; otherwise a slow copy could finish later
// and open its file over the new movie. A null movie only unloads.
void FullscreenPlayer::LoadVideo(const std::shared_ptr<MovieConfig>& movie) {
    canClick = true;
    UnloadCurrentVideo();
    if (loader_) stopRoutine(loader_);
    loader_ = 0;
    if (!movie) return;
    engine::Console::log("VideoPlayer: playing " + movie->targetMovie);
    loader_ = startRoutine(LoadFromStreamingAssets(contentsPathOfMovie(movie->targetMovie),
                                                   movie->type == MovieConfig::MovieType::FORCED_TEMP_FILE));
}

// Gives the path of the movie in the current language's folder, or in the Romanian one when that
// file is missing. For "hu" and "a.mp4" it tries movieFolder("hu") + "/a.mp4", then
// movieFolder("ro") + "/a.mp4".
std::string FullscreenPlayer::contentsPathOfMovie(const std::string& movieName) {
    const Interface::ProductConfig* product = Interface::ProductConfig::getInstance();
    if (!product || product->movieFolders.empty()) return movieName;
    const std::string language = Interface::LanguageProvider::currentLanguageCode();
    const std::string wanted = product->movieFolder(language) + "/" + movieName;
    // Romanian is the fallback itself, so there is nothing to check.
    if (language == "ro") return wanted;
    std::error_code ec;
    const std::string file = MediaPlayer::resolvePath(wanted, MediaPathKind::RelativeToContents);
    // An empty resolved path cannot be checked, and the wanted path stands. With the error code
    // the check does not throw; a file that cannot be examined counts as missing.
    if (file.empty() || std::filesystem::is_regular_file(file, ec)) return wanted;
    const std::string romanian = product->movieFolder("ro") + "/" + movieName;
    // When both languages share a folder, the fallback would be the same missing file.
    if (romanian == wanted) return wanted;
    // A child still sees the movie, in Romanian, rather than nothing.
    engine::Console::warning("VideoPlayer: there is no " + language + " movie " + wanted + "; playing " +
                             romanian);
    return romanian;
}

// Without settings the answer is false, and movies open straight from the contents unless the
// request forces a temp file.
bool FullscreenPlayer::tempFilesFromFileSystem() const {
    return UsesTempFiles && settings &&
           settings->MobileVideoPlaybackMode() == static_cast<int>(MobileVideoPlaybackMode::FROM_FILE_SYSTEM);
}

// Also called where no movie was found: the loading screen would otherwise cover the scene until
// the timeout.
void FullscreenPlayer::reportReady() {
    if (Navigation::SceneInitMonitor* m = SceneInitMonitor.get()) m->InitDone();
}

// The name is taken by value because the routine goes on after the caller's string is gone. With a
// temp file wanted, it waits for the copy without blocking and opens that; a failed copy falls
// through to opening the movie directly from the contents.
engine::Routine FullscreenPlayer::LoadFromStreamingAssets(std::string movieName, bool forceTempFile) {
    try {
        if (forceTempFile || tempFilesFromFileSystem()) {
            auto task = IOUtility::GetRawFileFromStreamingAsset(movieName);
            auto extracted = [task] { return task->isDone(); };
            co_await engine::until(extracted);
            if (task->result().Success) {
                if (MediaPlayer* v = video.get())
                    v->open(task->result().FileName, MediaPathKind::Absolute, true);
                reportReady();
                co_return;
            }
            engine::Console::error("Failed to load video from streaming assets!");
        }
        reportReady();
        if (MediaPlayer* v = video.get()) v->open(movieName, MediaPathKind::RelativeToContents, true);
    } catch (...) {
        // The loader ends here; the scene's timeout still moves the player on.
        engine::Console::exception(std::current_exception());
    }
}

// Looks for the movie under Video in the data folder, then among the resources. A path that cannot
// be examined counts as missing and takes the second way too.
void FullscreenPlayer::LoadFromPersistentData(const std::string& movieName) {
    const std::string relative = "Video/" + movieName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(MediaPlayer::resolvePath(relative, MediaPathKind::RelativeToData),
                                         ec)) {
        if (MediaPlayer* v = video.get()) v->open(relative, MediaPathKind::RelativeToData, true);
        reportReady();
        return;
    }
    LoadFromResources(movieName);
}

// The same two steps as LoadFromPersistentData, starting from the project folder: "a.mp4" is
// looked for as Video/a.mp4 there.
void FullscreenPlayer::LoadFromWorkingFolder(const std::string& movieName) {
    const std::string relative = (std::filesystem::path(".") / "Video" / movieName).string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(MediaPlayer::resolvePath(relative, MediaPathKind::RelativeToProject),
                                         ec)) {
        if (MediaPlayer* v = video.get()) v->open(relative, MediaPathKind::RelativeToProject, true);
        reportReady();
        return;
    }
    LoadFromResources(movieName);
}

void FullscreenPlayer::LoadFromResources(const std::string& movieName) {
    // Only the last extension goes, so "a.b.mp4" becomes "a.b" and is then looked for with .mp4 or
    // .bytes.
    const std::string stem = std::filesystem::path(movieName).replace_extension().string();
    const std::string file = engine::Resources::findFile(stem, {".mp4", ".bytes"});
    try {
        std::ifstream in(file, std::ios::binary);
        if (file.empty() || !in) {
            engine::Console::error("VideoPlayer: no movie resource " + stem);
            reportReady();
            return;
        }
        // The player opens movies by path, so the resource is copied out to a temp file. The whole
        // movie is in memory meanwhile.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string temp = IOUtility::WriteToTempFile(bytes, "mp4");
        if (MediaPlayer* v = video.get()) v->open(temp, MediaPathKind::Absolute, true);
    } catch (const std::exception& e) {
        engine::Console::exception(e, &object());
    }
    // Reached after a failed write as well, so the scene is uncovered either way.
    reportReady();
}

// Opens at once from the contents, whatever the playback mode, without the loader routine.
void FullscreenPlayer::LoadDirect(const std::string& movieName) {
    if (MediaPlayer* v = video.get())
        v->open(contentsPathOfMovie(movieName), MediaPathKind::RelativeToContents, true);
    reportReady();
}

void FullscreenPlayer::playerStateChanged(MediaPlayerEvent event, engine::MediaError error) {
    switch (event) {
        case MediaPlayerEvent::ReadyToPlay:
        // Both events take the same steps: the first to arrive makes the movie playable, and the
        // second reads the duration again.
        case MediaPlayerEvent::FirstFrameReady: {
            MediaPlayer* v = video.get();
            if (!v) return;
            // Must be set before Play below. With mediaPlayer still null, Play would call
            // LoadVideo and close the movie that has just become ready.
            mediaPlayer = video;
            if (engine::Slider* bar = seekBar.get()) {
                bar->minValue = 0;
                bar->maxValue = static_cast<float>(v->duration());
            }
            v->setVolume(settings ? settings->MovieVolume() : 1.f);
            // UnloadCurrentVideo made the display black; white brings the picture back now that
            // there is a new one.
            if (engine::MovieDisplay* d = display.get()) d->color = engine::Color::white();
            Play();
            break;
        }
        case MediaPlayerEvent::FinishedPlaying:
            videoDone();
            break;
        case MediaPlayerEvent::Error:
            // An error goes to the main interface by name, not along the chapter's action list as
            // the movie's end may.
            loadScene("Interface");
            engine::Console::error("Error playing video:" + std::string(engine::mediaErrorName(error)));
            break;
    }
}

void FullscreenPlayer::videoDone() {
    // A movie can end before the scene was reported ready; reporting it here lets the loading
    // screen finish.
    if (Navigation::SceneInitMonitor* m = SceneInitMonitor.get(); m && !m->IsInitDone()) m->InitDone();
    if (VideoPlayerNavigator* nav = navigator.get()) nav->videoDone();
}

// Gives the movie up and then moves on as if it had ended.
void FullscreenPlayer::SceneInitTimeout() {
    engine::Console::error("SceneInitMonitor timed out!");
    // The copy that took too long must not start the movie later, over whatever comes next.
    if (loader_) stopRoutine(loader_);
    loader_ = 0;
    UnloadCurrentVideo();
    // The loading screen is still uncovering the player now, and the Navigator takes no move
    // before it is done: the move waits for it, so the child is never left in the player.
    startRoutine(moveOnWhenIdle());
}

engine::Routine FullscreenPlayer::moveOnWhenIdle() {
    co_await engine::until([] { return !Navigation::Navigator::getInstance().isLoading(); });
    // Looked up after the wait, since the navigator may have been replaced or destroyed meanwhile.
    if (VideoPlayerNavigator* nav = navigator.get()) nav->videoDone();
}

// Closes the movie before the temp files are cleaned, as the open file may be one of them.
// Clearing mediaPlayer makes the next Play load again instead of resuming.
void FullscreenPlayer::UnloadCurrentVideo() {
    if (MediaPlayer* v = video.get()) v->close();
    mediaPlayer.reset();
    IOUtility::CleanTempFiles(tempFilesFromFileSystem());
    if (engine::MovieDisplay* d = display.get()) d->color = engine::Color::black();
    if (engine::Slider* bar = seekBar.get()) {
        bar->minValue = 0;
        // An empty range holds the bar at 0 until the next movie's duration is known.
        bar->maxValue = 0;
        bar->setValueWithoutNotify(0);
    }
    // The bar starts at 0, so -1 equals no position on it and the first frame of a drag always
    // seeks.
    lastSought_ = -1.f;
}

// With no movie ready this loads the current request again; a call during loading therefore starts
// the load over.
void FullscreenPlayer::Play() {
    MediaPlayer* v = mediaPlayer.get();
    if (!v) {
        LoadVideo(config);
        return;
    }
    v->play();
    if (config && config->showControlUI) {
        show(pauseButton.get(), true);
        show(playButton.get(), false);
    }
}

void FullscreenPlayer::Pause() {
    if (MediaPlayer* v = mediaPlayer.get()) v->pause();
    if (config && config->showControlUI) {
        show(pauseButton.get(), false);
        show(playButton.get(), true);
    }
}

// mediaPlayer stays set, so Play afterwards runs from the start without loading again.
void FullscreenPlayer::Stop() {
    // The movie rests on its first frame, ready to play again: a black screen tells a child
    // nothing.
    if (MediaPlayer* v = mediaPlayer.get()) {
        v->pause();
        v->seek(0);
    }
    if (engine::Slider* bar = seekBar.get()) bar->setValueWithoutNotify(0);
    if (config && config->showControlUI) {
        show(pauseButton.get(), false);
        show(playButton.get(), true);
    }
}

void FullscreenPlayer::SetControlUIVisibility(bool state) {
    show(buttonFrame.get(), state);
    if (!state) return;
    // While a movie loads there is no state to show, and the two buttons stay as they are until
    // Play sets them.
    if (MediaPlayer* v = mediaPlayer.get()) {
        show(playButton.get(), !v->isPlaying());
        show(pauseButton.get(), v->isPlaying());
    }
}

// Saved even before a movie is ready; playerStateChanged reads the setting again and applies it
// then.
void FullscreenPlayer::movieVolumeChange(float value) {
    if (settings) settings->setMovieVolume(value);
    if (MediaPlayer* v = mediaPlayer.get()) v->setVolume(value);
}

// True from the first ready event until the movie is unloaded.
bool FullscreenPlayer::checkVideo() const {
    return mediaPlayer.valid();
}

void FullscreenPlayer::loadScene(const std::string& levelName) {
    if (VideoPlayerNavigator* nav = navigator.get()) nav->loadScene(levelName);
}

// Both checks are needed: canClick stops a second tap on the same request, and the Navigator's
// state stops taps during a scene change begun elsewhere.
bool FullscreenPlayer::controlsMayAct() const {
    return canClick && !Navigator::getInstance().isLoading();
}

void FullscreenPlayer::goBack(engine::Object*, KavoUtils::Events::MouseEventType type) {
    if (type != KavoUtils::Events::MouseEventType::CLICK || !controlsMayAct()) return;
    canClick = false;
    if (VideoPlayerNavigator* nav = navigator.get()) nav->goBack();
}

void FullscreenPlayer::doSkip(engine::Object*, KavoUtils::Events::MouseEventType type) {
    if (type != KavoUtils::Events::MouseEventType::CLICK || !controlsMayAct()) return;
    // Cleared before the navigator is called, not after: the call may play a new movie in place,
    // whose GetConfig sets canClick again, and clearing it later would lock that movie's controls.
    canClick = false;
    if (VideoPlayerNavigator* nav = navigator.get()) nav->doSkip();
}

void FullscreenPlayer::doRestart() {
    if (!controlsMayAct()) return;
    canClick = false;
    if (VideoPlayerNavigator* nav = navigator.get()) nav->doRestart();
}

void FullscreenPlayer::doContinue() {
    if (!controlsMayAct()) return;
    canClick = false;
    // A new request is a new object, so comparing pointers afterwards tells whether one has
    // arrived. Holding the old one also keeps its address from being used again.
    const auto before = config;
    if (VideoPlayerNavigator* nav = navigator.get()) nav->doContinue();
    keepControlsWhenNothingHappened(before);
}

void FullscreenPlayer::keepControlsWhenNothingHappened(const std::shared_ptr<MovieConfig>& before) {
    // After the outro of a game that is followed by another game, the end of the movie and
    // continue lead nowhere; they must not use up the restart button, the only way on from
    // the last frame. A scene change or a new movie played in place has happened otherwise.
    const VideoPlayerNavigator* nav = navigator.get();
    // leaving covers what the Navigator does not show: a direct background load, or a move still
    // waiting its turn. After an outro that holds the player, config is unchanged and both answers
    // are false, so restart works again.
    if (config == before && !Navigator::getInstance().isLoading() && !(nav && nav->leaving()))
        canClick = true;
}

void FullscreenPlayer::doNavComplete(const Events::NavigationParamsPtr&) {
    // Opens the way for the keys in update. It is not cleared here, so movies played in place
    // later accept keys at once.
    sceneLoadFinished = true;
}

void FullscreenPlayer::update() {
    MediaPlayer* v = mediaPlayer.get();
    if (!v) return;
    using engine::Input;
    using engine::Key;
    // Keys end a movie only once it is fully shown, and never in the middle of a scene change.
    if (config && config->skipable && sceneLoadFinished && !Navigator::getInstance().isLoading() &&
        (Input::getKeyDown(Key::Escape) || (Input::getKeyDown(Key::Return) && canClick))) {
        // Escape arrives here even when canClick is already used up; Return does not.
        canClick = false;
        const auto before = config;
        // The keys count as the movie's end, not as skip: where the navigator holds the player
        // after a game's outro, they lead nowhere and the controls are given back.
        videoDone();
        keepControlsWhenNothingHappened(before);
        // The movie may be closed or replaced by now, so the rest of the frame leaves it alone.
        return;
    }
    engine::Slider* bar = seekBar.get();
    // Before the bar follows the movie: the press has just put the bar where the finger is,
    // and that is where the movie goes.
    if (Input::getMouseButtonDown(0) && bar && engine::UI::selected().get() == &bar->object()) {
        engine::Console::log("should start seeking!");
        seeking = true;
        lastSought_ = -1.f;
    }
    // The movie is paused and follows the finger, with one seek per new value: a bar held at 30
    // for ten frames seeks once, and moving it to 31.5 seeks once more.
    if (seeking && bar) {
        if (v->isPlaying()) v->pause();
        if (bar->value() != lastSought_) {
            v->seek(bar->value());
            lastSought_ = bar->value();
        }
    } else if (bar) {
        bar->setValueWithoutNotify(static_cast<float>(v->position()));
    }
    if (Input::getMouseButtonUp(0) && seeking) {
        engine::Console::log("should stop seeking!");
        seeking = false;
        // The release frame has already sought the bar's value above, so the movie only has to run
        // again after the drag paused it.
        Play();
    }
}

// Routines are stopped first, so the loader cannot open a movie any more while the temp files go.
void FullscreenPlayer::onDestroy() {
    cancelInvoke();
    stopAllRoutines();
    try {
        // A failed cleanup must not throw out of the component's destruction, so the error is
        // dropped.
        IOUtility::CleanTempFiles(true);
    } catch (...) {
    }
}

}  // namespace KavoUtils::Interface::Video
