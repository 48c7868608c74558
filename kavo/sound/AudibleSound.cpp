/*
 * Runs one playback of a clip from creation to completion. Creation attaches the sound to its
 * target object, subscribes it to its layer's volume and starts it. Each start launches a timed
 * routine on the target's SoundManagerEventProccessor; when the remaining length has passed, a
 * sound that does not loop leaves the manager's playing list and raises SoundComplete. Pausing,
 * stopping and seeking cancel that routine through the id in dispatcher, which is 0 when no wait
 * is pending. The routine and the layer's handler hold weak references, so neither keeps the sound
 * alive.
 */
#include "kavo/sound/AudibleSound.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/sound/SoundManagerEventProccessor.h"

namespace KavoUtils::Sound {

AudibleSound::AudibleSound(Key, std::shared_ptr<SoundClip> sound, engine::Object* target,
                           std::weak_ptr<SoundManager> owner)
    : _sound(std::move(sound)), owner_(std::move(owner)) {
    if (target) targetObject = target->handle();
}

AudibleSound::~AudibleSound() {
    unsubscribeFromLayer();
}

std::shared_ptr<AudibleSound> AudibleSound::create(std::shared_ptr<SoundClip> sound, engine::Object* target,
                                                   std::weak_ptr<SoundManager> owner) {
    auto instance = std::make_shared<AudibleSound>(Key{}, std::move(sound), target, std::move(owner));
    // Runs after make_shared because weak_from_this and shared_from_this need an owning
    // shared_ptr; in the constructor, shared_from_this would throw.
    instance->construct();
    return instance;
}

void AudibleSound::construct() {
    try {
        _updateVolumeFromLayer = true;
        engine::Object* target = targetObject.get();
        // Caught below, so the caller still receives an instance, one that has not been started.
        if (!target) throw std::runtime_error("no target object");
        // A proccessor already on the object is reused, so several sounds on one object can share
        // it.
        if (auto* p = target->getComponent<SoundManagerEventProccessor>())
            proccessor = p->handle<SoundManagerEventProccessor>();
        subscribeToLayer();
        if (!proccessor)
            proccessor =
                target->addComponent<SoundManagerEventProccessor>().handle<SoundManagerEventProccessor>();
        Play();
    } catch (const std::exception&) {
        engine::Console::warning("Sound contruction failed!");
    }
}

void AudibleSound::Play() {
    if (!proccessor) engine::Console::warning("Dew to construcor failure sound cannot play!");
    if (auto manager = owner_.lock()) manager->addPlaying(shared_from_this());

    engine::Object* target = targetObject.get();
    // The source is built on the first play and kept, which lets a later call continue after a
    // pause. After CleanUp a new one is built, provided the target still exists.
    if (!source && target) {
        auto& s = target->addComponent<engine::AudioSource>();
        s.setClip(_sound ? _sound->Clip() : nullptr);
        if (SoundManager::mixer) s.setOutputGroup(SoundManager::mixer);
        auto layer = _sound ? _sound->ParentLayer() : nullptr;
        // A relative volume of 0.5 on a layer at 0.8 gives 0.4. A missing clip or layer counts as
        // 1.
        s.setVolume((_sound ? _sound->RelativeVolume() : 1.f) * (layer ? layer->Volume() : 1.f));
        source = s.handle<engine::AudioSource>();
    }
    if (!source) return;
    // The loop flag stays as the owner set it.
    source->play();
    startCompletionWait();
}

void AudibleSound::Pause(bool removeFromPlaying) {
    if (!source) return;
    source->pause();
    if (removeFromPlaying)
        if (auto manager = owner_.lock()) manager->removePlaying(this);
    // The wait runs on its own timer and would otherwise announce completion while the source
    // stands still.
    stopCompletionWait();
}

void AudibleSound::Stop() {
    try {
        // A failure to cancel the wait must not keep the sound on the playing list or leave the
        // source running.
        stopCompletionWait();
    } catch (...) {
    }
    if (auto manager = owner_.lock()) manager->removePlaying(this);
    if (source) source->stop();
}

void AudibleSound::CleanUp() {
    if (source) engine::Component::destroy(source.get());
    source.reset();
}

bool AudibleSound::loop() const {
    return source ? source->loop() : false;
}

void AudibleSound::setLoop(bool value) {
    if (!source) {
        engine::Console::error("Cannot set loop, source does not yet exist. (Call play first)");
        return;
    }
    source->setLoop(value);
}

void AudibleSound::setUpdateVolumeFromLayer(bool update) {
    _updateVolumeFromLayer = update;
    // Subscribing does not itself adjust the volume; the source follows from the layer's next
    // change.
    if (update)
        subscribeToLayer();
    else
        unsubscribeFromLayer();
}

bool AudibleSound::isPlaying() const {
    return source && source->isPlaying();
}

float AudibleSound::Length() const {
    return _sound ? _sound->Length() : 0.f;
}

float AudibleSound::ActualVolume() const {
    return source ? source->volume() : 0.f;
}

void AudibleSound::setActualVolume(float volume) {
    if (source) source->setVolume(volume);
}

float AudibleSound::Position() const {
    return source ? source->time() : 0.f;
}

void AudibleSound::setPosition(float seconds) {
    seconds = std::clamp(seconds, 0.f, Length());
    if (source) source->setTime(seconds);
    // Restarts the wait only if one is pending, so seeking in a paused sound does not start its
    // countdown.
    if (dispatcher != 0) {
        stopCompletionWait();
        // From the position asked for: a source set to its very end has stopped and reads 0.
        startCompletionWait(seconds);
    }
}

std::string AudibleSound::Name() const {
    return _sound ? _sound->Name() : std::string();
}

void AudibleSound::subscribeToLayer() {
    // Keeps a repeated request from adding a second handler, whose id would overwrite the first.
    if (layerSubscription_ != 0) return;
    auto layer = _sound ? _sound->ParentLayer() : nullptr;
    if (!layer) return;
    std::weak_ptr<AudibleSound> self = weak_from_this();
    layerSubscription_ = layer->VolumeChangedEvent.add(
        [self](float volume) {
            if (auto s = self.lock()) s->onLayerVolume(volume);
        },
        this);
}

void AudibleSound::unsubscribeFromLayer() {
    if (layerSubscription_ == 0) return;
    if (auto layer = _sound ? _sound->ParentLayer() : nullptr)
        layer->VolumeChangedEvent.remove(layerSubscription_);
    // Cleared even when the layer is gone, so that a later subscribe is not blocked.
    layerSubscription_ = 0;
}

void AudibleSound::onLayerVolume(float volume) {
    if (!source) {
        // The source went with its object: nothing left to follow the layer.
        unsubscribeFromLayer();
        if (auto manager = owner_.lock()) manager->removePlaying(this);
        return;
    }
    // _sound needs no null check: a subscription exists only if the clip had a layer.
    source->setVolume(_sound->RelativeVolume() * volume);
}

void AudibleSound::startCompletionWait(float from) {
    if (!proccessor) return;
    // For a 10 second clip, starting from 7.5 waits 2.5 seconds. The lower bound of 0 covers a
    // position past the end.
    const float wait = std::max(0.f, Length() - (from >= 0 ? from : Position()));
    dispatcher = proccessor->startRoutine(completion(weak_from_this(), wait));
}

void AudibleSound::stopCompletionWait() {
    // If the proccessor is gone there is nothing to stop through, and only the id is cleared.
    if (dispatcher != 0 && proccessor) proccessor->stopRoutine(dispatcher);
    dispatcher = 0;
}

engine::Routine AudibleSound::completion(std::weak_ptr<AudibleSound> self, float wait) {
    co_await engine::seconds(wait);
    auto sound = self.lock();
    if (!sound) co_return;
    // Cleared before the handlers run: one that plays the sound again stores a new id, which a
    // later reset would erase.
    sound->dispatcher = 0;
    // The flag is read at the end of the wait, so a change made during playback counts.
    if (sound->loop()) co_return;
    if (auto manager = sound->owner_.lock()) manager->removePlaying(sound.get());
    // The local shared_ptr keeps the sound alive here even if the playing list held the last other
    // reference.
    sound->SoundComplete.invoke(sound);
}

}  // namespace KavoUtils::Sound
