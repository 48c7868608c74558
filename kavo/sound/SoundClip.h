#pragma once
// A clip registered with the sound manager: the sound data, its layer and its relative volume.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace KavoUtils::Sound {

class AudibleSound;
class SoundLayer;

/// A registered clip. It belongs to at most one layer; its sounds are heard at
/// `RelativeVolume` x the layer's volume. Always owned by a std::shared_ptr.
class SoundClip : public std::enable_shared_from_this<SoundClip> {
public:
    explicit SoundClip(std::shared_ptr<engine::AudioClip> clip);
    static std::shared_ptr<SoundClip> create(std::shared_ptr<engine::AudioClip> clip);

    /// The sound data; set on creation, never changed. May be null (then `Name` is empty).
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    /// The audio clip's asset name.
    std::string Name() const;
    /// Clip length in seconds (0 without a clip).
    float Length() const;

    float RelativeVolume() const { return _relativeVolume; }
    /// Clamps to 0 ... 1. Sounds that already play keep their volume until the next layer change.
    void setRelativeVolume(float volume);

    /// The layer, or null when it has none (or its layer no longer exists).
    std::shared_ptr<SoundLayer> ParentLayer() const { return _parentLayer.lock(); }
    /// Moves the clip: out of the old layer's list, into the new one's (once).
    void setParentLayer(const std::shared_ptr<SoundLayer>& layer);
    /// True when the clip was put on a layer at some point, even if that layer is gone since.
    bool hadParentLayer() const { return _hadParentLayer; }

    /// Plays through the current manager on its default player object without reuse; null at
    /// once when the clip has no parent layer.
    std::shared_ptr<AudibleSound> Play();

private:
    std::shared_ptr<engine::AudioClip> _clip;
    float _relativeVolume = 1.f;
    // Weak: the layer holds its clips, so a strong reference back would keep both alive
    // forever once the manager lets go of the layer.
    std::weak_ptr<SoundLayer> _parentLayer;
    bool _hadParentLayer = false;
};

}  // namespace KavoUtils::Sound
