#pragma once
// A named volume layer of the sound manager: its clips and the volume they are heard at.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace KavoUtils::Sound {

class SoundClip;

/// Handler of `VolumeChangedEvent`: the new (clamped) volume.
using VolumeDelegate = std::function<void(float)>;

/// A layer holds the clips registered on it and a volume from 0 to 1 (initially 1) that every
/// sound of its clips is heard at, times the clip's own relative volume. Always owned by a
/// std::shared_ptr (the clips refer back to it).
class SoundLayer : public std::enable_shared_from_this<SoundLayer> {
public:
    explicit SoundLayer(std::string name);
    /// A layer with an initial list of clips (the list is copied; the clips' parents are left
    /// as they are).
    SoundLayer(std::string name, std::vector<std::shared_ptr<SoundClip>> sounds);
    static std::shared_ptr<SoundLayer> create(std::string name);
    static std::shared_ptr<SoundLayer> create(std::string name,
                                              const std::vector<std::shared_ptr<SoundClip>>& sounds);

    const std::string& Name() const { return _name; }
    /// True while this layer is one of the layers of the current sound manager (a layer of a
    /// manager that has since been reset is inactive).
    bool isActive() const;

    float Volume() const { return _volume; }
    /// Clamps to 0 ... 1, stores, and raises `VolumeChangedEvent` with the stored value, also
    /// when it did not change.
    void setVolume(float volume);
    /// Raised on every assignment of the volume.
    engine::Event<float> VolumeChangedEvent;

    /// Appends `clip` and makes this layer its parent (which moves it out of its old layer).
    void addSound(const std::shared_ptr<SoundClip>& clip);
    /// A copy of the clip list.
    std::vector<std::shared_ptr<SoundClip>> getSoundList() const { return sounds; }
    /// First clip with an audio clip whose name equals `name`, else null.
    std::shared_ptr<SoundClip> getSoundByName(const std::string& name) const;
    /// By identity.
    bool hasSound(const std::shared_ptr<SoundClip>& clip) const;
    /// A clip of that name is in this layer.
    bool hasSound(const std::string& name) const;

private:
    friend class SoundClip;
    void removeSound(const SoundClip* clip);
    void appendIfMissing(const std::shared_ptr<SoundClip>& clip);

    std::string _name;
    float _volume = 1.f;
    std::vector<std::shared_ptr<SoundClip>> sounds;
};

}  // namespace KavoUtils::Sound
