#pragma once
// The process-wide sound manager: named volume layers, registered clips and playing sounds.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class Object;
}  // namespace engine

namespace KavoUtils::Sound {

class AudibleSound;
class SoundClip;
class SoundLayer;
class SoundManagerEventProccessor;
class SoundPlaylist;
class SoundManager;

/// Handler of `OnSoundManagerCreated`: the new manager.
using SoundManagerCreated = std::function<void(std::shared_ptr<SoundManager>)>;

/// One manager at a time, made on first use by `getInstance()` and forgotten by `reset()` (the
/// games reset it when they start; so does every sound processor when it is destroyed). A new
/// manager has the layers BACKGROUND, VOICE and SFX at volume 1; SFX is the default layer.
/// Main thread only. Warnings and errors go to the engine console.
class SoundManager : public std::enable_shared_from_this<SoundManager> {
    struct Key {};

public:
    static inline const std::string BACKGROUND = "BACKGROUND";
    static inline const std::string VOICE = "VOICE";
    static inline const std::string SFX = "SFX";

    explicit SoundManager(Key);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    /// The layer clips go to when registered without one (SFX).
    std::shared_ptr<SoundLayer> defaultLayer;
    /// Pool size at which idle sounds have their audio sources destroyed (200).
    int MaxAudioSourceThershold = 200;
    /// Output group given to every audio source made after it was set; shared by all managers.
    static inline std::shared_ptr<engine::AudioMixerGroup> mixer;

    // Instance
    /// The current manager, made when there is none; also (re)makes the "DEFAULT_SOUND_PLAYER"
    /// object when it does not exist. Raises `OnSoundManagerCreated` for a new manager.
    static std::shared_ptr<SoundManager> getInstance();
    /// Forgets the current manager; the next `getInstance()` makes a new one with fresh layers.
    /// The old manager's layers, clips and sounds stay with whoever holds them.
    static void reset();
    /// Raised each time a new manager has been made (after its default player object).
    static engine::Event<std::shared_ptr<SoundManager>> OnSoundManagerCreated;
    static void setMixer(std::shared_ptr<engine::AudioMixerGroup> group);
    /// The current manager without making one (null when there is none).
    static std::shared_ptr<SoundManager> current();

    // Layers
    /// A new layer at volume 1, appended. Throws std::invalid_argument when the name is taken.
    std::shared_ptr<SoundLayer> addLayer(const std::string& name);
    /// Appends `layer` and returns it. Throws std::invalid_argument when the name is taken.
    std::shared_ptr<SoundLayer> addLayer(std::shared_ptr<SoundLayer> layer);
    /// A copy of the layer list, in creation order.
    std::vector<std::shared_ptr<SoundLayer>> getLayers() const { return layers; }
    /// First layer named exactly `name`, or null.
    std::shared_ptr<SoundLayer> getLayerByName(const std::string& name) const;
    /// True when `layer` is one of this manager's layers.
    bool managesLayer(const SoundLayer* layer) const;

    // Clips
    /// Registers `clip` on the default layer.
    std::shared_ptr<SoundClip> addSound(std::shared_ptr<engine::AudioClip> clip);
    /// Registers `clip` on the named layer. Throws std::invalid_argument for an unknown name.
    std::shared_ptr<SoundClip> addSound(std::shared_ptr<engine::AudioClip> clip,
                                        const std::string& layerName);
    /// A new SoundClip (relative volume 1) on `layer`.
    std::shared_ptr<SoundClip> addSound(std::shared_ptr<engine::AudioClip> clip,
                                        const std::shared_ptr<SoundLayer>& layer);
    /// Registers each clip in order (default, named or given layer); none yields an empty list.
    std::vector<std::shared_ptr<SoundClip>> addSounds(
        const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
    std::vector<std::shared_ptr<SoundClip>> addSounds(
        const std::vector<std::shared_ptr<engine::AudioClip>>& clips, const std::string& layerName);
    std::vector<std::shared_ptr<SoundClip>> addSounds(
        const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
        const std::shared_ptr<SoundLayer>& layer);

    // Playing
    /// Plays `sound` on `playOn`; with `tryToReUse` an idle instance of the same clip from the
    /// pool plays again instead of a new one. Null (warned) for a missing clip or target, a clip
    /// without a layer, or a layer this manager does not manage.
    std::shared_ptr<AudibleSound> Play(const std::shared_ptr<SoundClip>& sound, engine::Object* playOn,
                                       bool tryToReUse);
    /// Plays on the default player object without reuse.
    std::shared_ptr<AudibleSound> Play(const std::shared_ptr<SoundClip>& sound);
    /// A routine for the caller to start on a component of its own: waits `delayInSeconds` of
    /// game time, then plays without reuse on `playOn` (or the default player object).
    engine::Routine PlayWithDelay(std::shared_ptr<SoundClip> sound, engine::Object* playOn,
                                  float delayInSeconds);
    engine::Routine PlayWithDelay(std::shared_ptr<SoundClip> sound, float delayInSeconds);
    /// A playlist over `sounds` in order on `playOn` (default: the default player object).
    std::shared_ptr<SoundPlaylist> createPlaylist(const std::vector<std::shared_ptr<SoundClip>>& sounds,
                                                  engine::Object* playOn = nullptr);

    /// Copies of the playing list, all or filtered by clip name or by layer name.
    std::vector<std::shared_ptr<AudibleSound>> getAudibleSounds() const { return currentlyPlayingSounds; }
    std::vector<std::shared_ptr<AudibleSound>> getAudibleSoundByName(const std::string& name) const;
    std::vector<std::shared_ptr<AudibleSound>> getAudibleSoundsByLayer(
        const std::shared_ptr<SoundLayer>& layer) const;
    std::vector<std::shared_ptr<AudibleSound>> getAudibleSoundsByLayer(const std::string& layerName) const;
    /// Stops every sound of the playing list (no `SoundComplete`).
    void StopAll();
    /// An instance of `soundClip` in the playing list reports that it plays.
    bool IsPlaying(const std::shared_ptr<SoundClip>& soundClip) const;
    /// Destroys the audio sources of the idle sounds in the pool and drops them from it.
    void CleanUp();
    /// Gets or adds the processor component on `target` (null for a missing target).
    SoundManagerEventProccessor* getProcessor(engine::Object* target);

    /// The object sounds play on when no target is given (null when it was destroyed).
    engine::Object* defaultPlayerObject() const { return _defaultPlayerObject.get(); }
    /// Entries in the pool (an instance reused n times counts n + 1 times).
    std::size_t poolSize() const { return persistentAudibleList.size(); }

private:
    friend class AudibleSound;
    void addPlaying(const std::shared_ptr<AudibleSound>& sound);
    void removePlaying(const AudibleSound* sound);
    bool isInPlayingList(const AudibleSound* sound) const;

    std::vector<std::shared_ptr<SoundLayer>> layers;
    std::vector<std::shared_ptr<AudibleSound>> currentlyPlayingSounds;
    std::vector<std::shared_ptr<AudibleSound>> persistentAudibleList;
    engine::Handle<engine::Object> _defaultPlayerObject;
};

}  // namespace KavoUtils::Sound
