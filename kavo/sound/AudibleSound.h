#pragma once
// One playback of a registered clip, on its own audio source on a scene object.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace KavoUtils::Sound {

class SoundClip;
class SoundManager;
class SoundManagerEventProccessor;
class AudibleSound;

/// Handler of `SoundComplete`: the instance that finished.
using AudibleSoundDelegate = std::function<void(std::shared_ptr<AudibleSound>)>;

/// A playback instance. Made only by the sound manager (`SoundManager::Play`), which starts it
/// at once; it owns its audio source on the target object until `CleanUp`. Heard at the clip's
/// relative volume x its layer's volume, following the layer while `UpdateVolumeFromLayer`.
class AudibleSound : public std::enable_shared_from_this<AudibleSound> {
    struct Key {};

public:
    AudibleSound(Key, std::shared_ptr<SoundClip> sound, engine::Object* target,
                 std::weak_ptr<SoundManager> owner);
    ~AudibleSound();
    AudibleSound(const AudibleSound&) = delete;
    AudibleSound& operator=(const AudibleSound&) = delete;

    /// Plays (or continues after a pause) and restarts the completion wait.
    void Play();
    /// Pauses the source and drops the completion wait; with `removeFromPlaying` the instance
    /// leaves the manager's playing list. Nothing when there is no source.
    void Pause(bool removeFromPlaying);
    /// Stops without raising `SoundComplete` and leaves the playing list.
    void Stop();
    /// Destroys the audio source component, if any.
    void CleanUp();

    /// Raised once when a non-looping playback reaches its end (game time).
    engine::Event<std::shared_ptr<AudibleSound>> SoundComplete;

    /// Stored on the audio source; false without one. Setting it without a source logs an error.
    bool loop() const;
    void setLoop(bool loop);
    bool UpdateVolumeFromLayer() const { return _updateVolumeFromLayer; }
    void setUpdateVolumeFromLayer(bool update);
    /// An audio source exists and it is playing.
    bool isPlaying() const;
    float Length() const;
    /// The audio source's current volume (0 without a source); writing sets it directly.
    float ActualVolume() const;
    void setActualVolume(float volume);
    /// Playback position in seconds; writing clamps to the clip length and restarts the wait.
    float Position() const;
    void setPosition(float seconds);
    const std::shared_ptr<SoundClip>& Sound() const { return _sound; }
    std::string Name() const;
    /// The object the sound plays on (empty once destroyed).
    engine::Object* targetObjectPtr() const { return targetObject.get(); }
    /// The audio source component (null before the first play and after `CleanUp`).
    engine::AudioSource* audioSource() const { return source.get(); }

private:
    friend class SoundManager;
    static std::shared_ptr<AudibleSound> create(std::shared_ptr<SoundClip> sound, engine::Object* target,
                                                std::weak_ptr<SoundManager> owner);
    void construct();
    void subscribeToLayer();
    void unsubscribeFromLayer();
    void onLayerVolume(float volume);
    /// Waits for the rest of the clip from `from` seconds (negative: the current position).
    void startCompletionWait(float from = -1.f);
    void stopCompletionWait();
    static engine::Routine completion(std::weak_ptr<AudibleSound> self, float wait);

    std::shared_ptr<SoundClip> _sound;
    engine::Handle<engine::Object> targetObject;
    engine::Handle<engine::AudioSource> source;
    engine::Handle<SoundManagerEventProccessor> proccessor;
    engine::RoutineId dispatcher = 0;
    bool _updateVolumeFromLayer = true;
    std::weak_ptr<SoundManager> owner_;
    engine::EventId layerSubscription_ = 0;
};

}  // namespace KavoUtils::Sound
