/*
 * Ties audio data to one volume layer and starts its playback through the sound manager. Setting
 * the layer updates the clip lists of the old and new layers along with the clip's own weak link.
 * A clip that was never on a layer gets null from playing, before any manager is made.
 */
#include "kavo/sound/SoundClip.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Sound {

SoundClip::SoundClip(std::shared_ptr<engine::AudioClip> clip) : _clip(std::move(clip)) {}

std::shared_ptr<SoundClip> SoundClip::create(std::shared_ptr<engine::AudioClip> clip) {
    return std::make_shared<SoundClip>(std::move(clip));
}

std::string SoundClip::Name() const {
    return _clip ? _clip->name() : std::string();
}

float SoundClip::Length() const {
    return _clip ? _clip->length() : 0.f;
}

void SoundClip::setRelativeVolume(float volume) {
    _relativeVolume = std::clamp(volume, 0.f, 1.f);
}

void SoundClip::setParentLayer(const std::shared_ptr<SoundLayer>& layer) {
    auto old = _parentLayer.lock();
    if (old != layer) {
        if (old) old->removeSound(this);
        // Adds only if missing, because SoundLayer::addSound has already listed the clip when it
        // calls in here.
        if (layer) layer->appendIfMissing(shared_from_this());
    }
    _parentLayer = layer;
    if (layer) _hadParentLayer = true;
}

std::shared_ptr<AudibleSound> SoundClip::Play() {
    // A clip whose layer has gone with an old manager still goes to the manager, which says why
    // it cannot play.
    if (!ParentLayer() && !_hadParentLayer) return nullptr;
    return SoundManager::getInstance()->Play(shared_from_this());
}

}  // namespace KavoUtils::Sound
