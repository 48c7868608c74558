#pragma once
// Mixer groups: a named volume that scales every source routed to it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class AudioSource;

/// A named output group. A source routed to a group is heard at source volume x group volume;
/// changing the group's volume reaches the sources that play at once. Shared by its sources
/// (std::shared_ptr); lives as long as someone holds it.
class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name, float volume = 1.f);

    static std::shared_ptr<AudioMixerGroup> create(std::string name, float volume = 1.f);

    const std::string& name() const { return name_; }
    /// 0 (silent) to 1 (unchanged); values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);

    /// Source side only: registers a source so a volume change reaches it.
    void attach(Handle<AudioSource> source);
    void detach(const AudioSource* source);

private:
    std::string name_;
    float volume_ = 1.f;
    std::vector<Handle<AudioSource>> sources_;
};

}  // namespace engine
