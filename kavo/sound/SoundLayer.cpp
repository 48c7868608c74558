/*
 * Keeps a named group of clips and the volume they share. Membership is recorded on both sides:
 * the layer owns its clips, and each clip points back weakly, so adding a sound goes through the
 * clip's setParentLayer, which in turn calls the private list helpers here. Volume changes go out
 * through an event, and whether the layer is active is asked of the current manager each time.
 */
#include "kavo/sound/SoundLayer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Sound {

SoundLayer::SoundLayer(std::string name) : _name(std::move(name)) {}

SoundLayer::SoundLayer(std::string name, std::vector<std::shared_ptr<SoundClip>> initial)
    : _name(std::move(name)), sounds(std::move(initial)) {}

std::shared_ptr<SoundLayer> SoundLayer::create(std::string name) {
    return std::make_shared<SoundLayer>(std::move(name));
}

std::shared_ptr<SoundLayer> SoundLayer::create(std::string name,
                                               const std::vector<std::shared_ptr<SoundClip>>& initial) {
    return std::make_shared<SoundLayer>(std::move(name), initial);
}

bool SoundLayer::isActive() const {
    // Asks the current manager without making one: a layer cannot belong to a manager that
    // does not exist yet.
    auto manager = SoundManager::current();
    return manager && manager->managesLayer(this);
}

void SoundLayer::setVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    VolumeChangedEvent.invoke(_volume);
}

void SoundLayer::addSound(const std::shared_ptr<SoundClip>& clip) {
    if (!clip) return;
    // Listed before the parent is set, so the appendIfMissing call that comes back from the clip
    // finds it and does not list it a second time.
    sounds.push_back(clip);
    clip->setParentLayer(shared_from_this());
}

std::shared_ptr<SoundClip> SoundLayer::getSoundByName(const std::string& name) const {
    for (const auto& clip : sounds)
        if (clip && clip->Clip() && clip->Name() == name) return clip;
    return nullptr;
}

bool SoundLayer::hasSound(const std::shared_ptr<SoundClip>& clip) const {
    return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
}

bool SoundLayer::hasSound(const std::string& name) const {
    return std::any_of(sounds.begin(), sounds.end(), [&](const auto& c) { return c && c->Name() == name; });
}

void SoundLayer::removeSound(const SoundClip* clip) {
    // Compares by address and erases every entry of the clip. The clip's own parent link is left
    // for setParentLayer to update.
    std::erase_if(sounds, [clip](const auto& c) { return c.get() == clip; });
}

void SoundLayer::appendIfMissing(const std::shared_ptr<SoundClip>& clip) {
    if (!hasSound(clip)) sounds.push_back(clip);
}

}  // namespace KavoUtils::Sound
