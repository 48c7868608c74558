/*
 * Plays one chapter's song through the sound manager and keeps the buttons, seek bar and volume
 * slider in step with it. start loads the clip, starts it and then wires the listeners. The member
 * sound joins the rest together: Play fills it, Stop and songDone clear it, and a pause keeps it.
 * update reads it in each frame to move the bar or to put the controls back to the stopped state.
 */
#include "kavo/video/AudioPlayer.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/settings/ISettings.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/NavigationEventParams.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Interface {

int AudioPlayer::globalIndex = 1;

namespace {
::KavoUtils::Data::ISettings* settings() {
    KavoUtils::Data::installSavedSettings();
    return ::KavoUtils::Data::SettingsFactory::Settings();
}
}  // namespace

// The song, the clips and the seeking flag stay at their defaults, so a copy gets its own from its
// own start.
AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : engine::Component(other),
      backBtn(other.backBtn),
      image(other.image),
      playButton(other.playButton),
      pauseButton(other.pauseButton),
      stopButton(other.stopButton),
      seekBar(other.seekBar),
      volume(other.volume) {}

void AudioPlayer::start() {
    sManager = Sound::SoundManager::getInstance();
    if (Visual::ObjectSequence* pictures = image.get()) pictures->setCurrentChildIndex(globalIndex - 1);

    rAudio = engine::AudioClip::load("Songs/cap" + std::to_string(globalIndex));
    mainClip = sManager->addSound(rAudio, Sound::SoundManager::VOICE);
    // The bar's range is the clip's length, so its value can go to setPosition unchanged: with a
    // 95-second clip, a release at 40 moves the song to second 40.
    if (engine::Slider* bar = seekBar.get()) {
        bar->minValue = 0;
        bar->maxValue = mainClip->Length();
    }
    Play();

    // The listeners hold a handle instead of this, so a callback that comes after the component is
    // gone finds null and does nothing.
    auto self = handle<AudioPlayer>();
    if (engine::Slider* v = volume.get())
        v->onValueChanged.add([self](float value) {
            if (AudioPlayer* p = self.get()) p->volumeChanged(value);
        });
    if (engine::Button* b = playButton.get())
        b->onClick.add([self] {
            if (AudioPlayer* p = self.get()) p->Play();
        });
    if (engine::Button* b = pauseButton.get())
        b->onClick.add([self] {
            if (AudioPlayer* p = self.get()) p->Pause();
        });
    if (engine::Button* b = stopButton.get())
        b->onClick.add([self] {
            if (AudioPlayer* p = self.get()) p->Stop();
        });
    if (engine::Object* back = backBtn.get())
        if (auto* events = back->getComponent<KavoUtils::Events::MouseEventSystem>())
            events->MouseEvent.add([self](engine::Object* target, KavoUtils::Events::MouseEventType type) {
                if (AudioPlayer* p = self.get()) p->goBack(target, type);
            });
}

void AudioPlayer::showPlay(bool playShown) {
    if (engine::Button* b = playButton.get()) b->object().setActive(playShown);
    if (engine::Button* b = pauseButton.get()) b->object().setActive(!playShown);
}

// A missing pause button counts as not shown.
bool AudioPlayer::pauseShown() const {
    const engine::Button* b = pauseButton.get();
    return b && b->object().activeSelf();
}

// A paused instance is resumed; after Stop or the song's end there is none, and a new one starts
// from the clip.
void AudioPlayer::Play() {
    if (sound) {
        sound->Play();
    } else if (sManager && mainClip) {
        sound = sManager->Play(mainClip);
        const float saved = settings() ? settings()->MovieVolume() : 1.f;
        if (engine::Slider* v = volume.get()) {
            v->minValue = 0;
            v->maxValue = 1;
            // Set silently, because a notification would only write the saved value back through
            // volumeChanged.
            v->setValueWithoutNotify(saved);
        }
        if (sound) {
            sound->setActualVolume(saved);
            auto self = handle<AudioPlayer>();
            // Added to each new instance only; a resumed one still has its listener.
            sound->SoundComplete.add([self](std::shared_ptr<Sound::AudibleSound>) {
                if (AudioPlayer* p = self.get()) p->songDone();
            });
        }
    }
    showPlay(false);
}

void AudioPlayer::Pause() {
    showPlay(true);
    // Paused, it stays in the manager's playing list.
    if (sound) sound->Pause(false);
}

void AudioPlayer::Stop() {
    if (sound) sound->Stop();
    sound.reset();
    showPlay(true);
}

void AudioPlayer::songDone() {
    sound.reset();
    showPlay(true);
}

// The value is saved even when nothing plays, and the next new instance starts with it.
void AudioPlayer::volumeChanged(float value) {
    if (sound) sound->setActualVolume(value);
    if (::KavoUtils::Data::ISettings* s = settings()) s->setMovieVolume(value);
}

void AudioPlayer::goBack(engine::Object*, KavoUtils::Events::MouseEventType type) {
    // A tap brings a down, an up and a click; one request is enough.
    if (type != KavoUtils::Events::MouseEventType::CLICK) return;
    using Events::NavigationEventParams;
    Events::NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
        NavigationEventParams::Create(NavigationEventParams::EventType::START,
                                      NavigationEventParams::NavigationTargetType::CAPITOL, ""));
}

void AudioPlayer::update() {
    using engine::Input;
    engine::Slider* bar = seekBar.get();
    // Dropping the drag here keeps a later release from seeking in a new song.
    if (!sound) {
        seeking = false;
        if (bar) bar->setValueWithoutNotify(0);
        showPlay(true);
        return;
    }
    // Before the bar follows the song: the press has just put the bar where the finger is.
    if (Input::getMouseButtonDown(0) && bar && engine::UI::selected().get() == &bar->object()) {
        engine::Console::log("should start seeking!");
        seeking = true;
    }
    // During a drag the bar is left alone, or it would jump back under the finger to the song's
    // position.
    if (!seeking && bar) bar->setValueWithoutNotify(sound->Position());
    if (Input::getMouseButtonUp(0) && seeking) {
        engine::Console::log("should stop seeking!");
        seeking = false;
        // The song plays on during the drag and moves once, on release. A paused song moves too
        // but stays paused, since pauseShown is false then.
        if (bar) sound->setPosition(bar->value());
        // Playing a source that plays already would start it over.
        if (pauseShown() && !sound->isPlaying()) sound->Play();
    }
}

void AudioPlayer::onDestroy() {
    sound.reset();
    mainClip.reset();
    rAudio.reset();
}

}  // namespace KavoUtils::Interface
