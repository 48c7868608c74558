/*
 * Keeps a clamped volume and a list of handles to the sources routed to the group, and pushes each
 * volume change to them through `applyGain`. Handles of sources that are gone are swept out
 * whenever the list is touched.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, float volume)
    : name_(std::move(name)), volume_(std::clamp(volume, 0.f, 1.f)) {}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::create(std::string name, float volume) {
    return std::make_shared<AudioMixerGroup>(std::move(name), volume);
}

void AudioMixerGroup::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    // Swept before the loop, which calls through each handle without testing it.
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    for (const auto& source : sources_) source->applyGain();
}

void AudioMixerGroup::attach(Handle<AudioSource> source) {
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    // A source is listed once however often it attaches.
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

// Detaching a source that is not listed does no harm, so it may be repeated.
void AudioMixerGroup::detach(const AudioSource* source) {
    std::erase_if(sources_, [source](const Handle<AudioSource>& h) { return !h || h.get() == source; });
}

}  // namespace engine
