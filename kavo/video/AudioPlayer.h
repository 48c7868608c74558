#pragma once
// The chapter's song with play, pause and stop, a seek bar, a volume slider shared with the
// movies (the MovieVolume setting) and a back button to the chapter interface. The song plays
// on the "VOICE" layer and starts by itself.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class AudioClip;
class Button;
class Object;
class Slider;
}  // namespace engine

namespace KavoUtils::Sound {
class AudibleSound;
class SoundClip;
class SoundManager;
}  // namespace KavoUtils::Sound

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::Interface {

class AudioPlayer : public engine::Component {
public:
    /// The chapter whose song is played, counted from 1.
    static int globalIndex;

    // Scene values
    /// Back to the chapter interface; carries a MouseEventSystem.
    engine::Handle<engine::Object> backBtn;
    /// One picture per chapter; child globalIndex - 1 is shown.
    engine::Handle<Visual::ObjectSequence> image;
    engine::Handle<engine::Button> playButton, pauseButton, stopButton;
    /// Position in seconds.
    engine::Handle<engine::Slider> seekBar;
    /// Playback volume, 0 to 1.
    engine::Handle<engine::Slider> volume;

    // State
    bool seeking = false;
    std::shared_ptr<Sound::SoundManager> sManager;
    std::shared_ptr<Sound::SoundClip> mainClip;
    /// The playing instance, or null when stopped.
    std::shared_ptr<Sound::AudibleSound> sound;
    std::shared_ptr<engine::AudioClip> rAudio;

    AudioPlayer() = default;
    /// Copies keep the scene values, not the song.
    AudioPlayer(const AudioPlayer& other);

    /// Resumes the instance, or starts a new one at the saved movie volume.
    void Play();
    void Pause();
    void Stop();
    void goBack(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void volumeChanged(float value);
    /// Whether the pause button is shown (the song plays).
    bool pauseShown() const;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void songDone();
    void showPlay(bool playShown);
};

}  // namespace KavoUtils::Interface
