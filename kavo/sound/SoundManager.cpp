/*
 * Holds the one current sound manager and routes clips to layers and playback. Clips are
 * registered on a uniquely named layer, and playing one checks its layer against the current
 * manager before a sound is reused or created. Each started sound goes into two lists: the playing
 * list, which serves queries and StopAll, and the pool, which feeds reuse and is trimmed by
 * CleanUp. Resetting only drops the shared reference, so an old manager can live on in other hands
 * while its layers count as inactive.
 */
#include "kavo/sound/SoundManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManagerEventProccessor.h"
#include "kavo/sound/SoundPlaylist.h"

namespace KavoUtils::Sound {

namespace {
// A function-local static is built on the first call, so the slot is usable even from another
// file's static initialisation.
std::shared_ptr<SoundManager>& instanceSlot() {
    static std::shared_ptr<SoundManager> instance;
    return instance;
}
}  // namespace

engine::Event<std::shared_ptr<SoundManager>> SoundManager::OnSoundManagerCreated;
// Back to what a fresh process holds (tests).
static void resetSoundManagerState() {
    SoundManager::reset();
    // Resetting the manager leaves the subscribers of this static event in place, so they are
    // cleared separately.
    SoundManager::OnSoundManagerCreated.clear();
}
static const engine::ProcessState::Registrar g_soundReset{"SoundManager", &resetSoundManagerState};

// The private Key type keeps construction inside the class while std::make_shared can still reach
// the public constructor.
SoundManager::SoundManager(Key) {
    addLayer(BACKGROUND);
    addLayer(VOICE);
    defaultLayer = addLayer(SFX);
}

SoundManager::~SoundManager() = default;

std::shared_ptr<SoundManager> SoundManager::getInstance() {
    auto& instance = instanceSlot();
    const bool created = !instance;
    if (created) instance = std::make_shared<SoundManager>(Key{});
    // Kept in a local: a handler below may reset the singleton.
    std::shared_ptr<SoundManager> manager = instance;
    // Checked on every call, not just for a new manager, because the player object can be
    // destroyed while the manager lives on. If creation gives null, the handle stays empty and the
    // next call tries again.
    if (!manager->_defaultPlayerObject) {
        engine::Object* player = engine::Object::create("DEFAULT_SOUND_PLAYER");
        if (player) manager->_defaultPlayerObject = player->handle();
    }
    // Raised last, when the slot and the player are set. A handler that calls getInstance()
    // therefore gets this same manager and does not raise the event again.
    if (created) OnSoundManagerCreated.invoke(manager);
    return manager;
}

std::shared_ptr<SoundManager> SoundManager::current() {
    return instanceSlot();
}

void SoundManager::reset() {
    instanceSlot().reset();
}

void SoundManager::setMixer(std::shared_ptr<engine::AudioMixerGroup> group) {
    mixer = std::move(group);
}

std::shared_ptr<SoundLayer> SoundManager::addLayer(const std::string& name) {
    return addLayer(SoundLayer::create(name));
}

std::shared_ptr<SoundLayer> SoundManager::addLayer(std::shared_ptr<SoundLayer> layer) {
    if (!layer) throw std::invalid_argument("SoundManager: addLayer needs a layer");
    // Runs before the append, so a rejected layer leaves the list unchanged. Adding a second
    // "VOICE" throws, and so does adding the same layer object twice, since its name matches
    // itself.
    for (const auto& existing : layers)
        if (existing->Name() == layer->Name())
            throw std::invalid_argument("Layer names should be unique, layer with name " + layer->Name() +
                                        " already exists.");
    layers.push_back(layer);
    return layer;
}

std::shared_ptr<SoundLayer> SoundManager::getLayerByName(const std::string& name) const {
    for (const auto& layer : layers)
        if (layer->Name() == name) return layer;
    return nullptr;
}

bool SoundManager::managesLayer(const SoundLayer* layer) const {
    // Compares identity, not name: the SFX layer of a reset manager is not the SFX layer of the
    // new one.
    return std::any_of(layers.begin(), layers.end(), [layer](const auto& l) { return l.get() == layer; });
}

std::shared_ptr<SoundClip> SoundManager::addSound(std::shared_ptr<engine::AudioClip> clip) {
    return addSound(std::move(clip), defaultLayer);
}

std::shared_ptr<SoundClip> SoundManager::addSound(std::shared_ptr<engine::AudioClip> clip,
                                                  const std::string& layerName) {
    auto layer = getLayerByName(layerName);
    if (!layer) throw std::invalid_argument("SoundManager: there is no layer named \"" + layerName + "\"");
    return addSound(std::move(clip), layer);
}

std::shared_ptr<SoundClip> SoundManager::addSound(std::shared_ptr<engine::AudioClip> clip,
                                                  const std::shared_ptr<SoundLayer>& layer) {
    if (!layer) throw std::invalid_argument("SoundManager: addSound needs a layer");
    // Every call makes a separate SoundClip, so registering the same audio twice gives two clips
    // with their own relative volumes.
    auto sound = SoundClip::create(std::move(clip));
    layer->addSound(sound);
    return sound;
}

std::vector<std::shared_ptr<SoundClip>> SoundManager::addSounds(
    const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    return addSounds(clips, defaultLayer);
}

std::vector<std::shared_ptr<SoundClip>> SoundManager::addSounds(
    const std::vector<std::shared_ptr<engine::AudioClip>>& clips, const std::string& layerName) {
    auto layer = getLayerByName(layerName);
    if (!layer) throw std::invalid_argument("SoundManager: there is no layer named \"" + layerName + "\"");
    return addSounds(clips, layer);
}

std::vector<std::shared_ptr<SoundClip>> SoundManager::addSounds(
    const std::vector<std::shared_ptr<engine::AudioClip>>& clips, const std::shared_ptr<SoundLayer>& layer) {
    std::vector<std::shared_ptr<SoundClip>> out;
    out.reserve(clips.size());
    // Results keep the order and count of the input. The null-layer check sits in addSound, so it
    // is not reached for an empty input list.
    for (const auto& clip : clips) out.push_back(addSound(clip, layer));
    return out;
}

std::shared_ptr<AudibleSound> SoundManager::Play(const std::shared_ptr<SoundClip>& sound,
                                                 engine::Object* playOn, bool tryToReUse) {
    if (!sound || !playOn || playOn->isDestroyed()) {
        engine::Console::warning("Invalid parameters:" + (sound ? sound->Name() : std::string()) + "," +
                                 (playOn && !playOn->isDestroyed() ? playOn->name() : std::string()));
        return nullptr;
    }
    // Runs before the new entry is added: with the limit at 200, a pool of 199 grows to 200 and
    // the next call cleans up first. Sounds still playing are kept, so the pool can exceed the
    // limit. The signed cast keeps a negative limit from turning into a huge unsigned number.
    if (static_cast<long long>(persistentAudibleList.size()) >= MaxAudioSourceThershold) CleanUp();

    auto layer = sound->ParentLayer();
    if (!layer && !sound->hadParentLayer()) {
        engine::Console::warning("Cannot play " + sound->Name() + " because it's not on a layer!");
        return nullptr;
    }
    // A layer that no longer exists went with a manager that was reset.
    if (!layer || !layer->isActive()) {
        engine::Console::warning("Cannot play " + sound->Name() +
                                 " because its layer is not managed by SoundManager, returning null.");
        return nullptr;
    }

    std::shared_ptr<AudibleSound> instance;
    if (tryToReUse) {
        // There is no early exit, so the last idle match in the pool is the one replayed. Idle
        // sounds removed by the cleanup above can no longer be found here.
        for (const auto& candidate : persistentAudibleList)
            if (candidate->Sound() == sound && !candidate->isPlaying()) instance = candidate;
        if (instance) instance->Play();
    }
    // The manager is passed as a weak pointer because its lists own the sounds; a strong one held
    // by a sound would form a cycle.
    if (!instance) instance = AudibleSound::create(sound, playOn, weak_from_this());

    addPlaying(instance);
    persistentAudibleList.push_back(instance);
    return instance;
}

std::shared_ptr<AudibleSound> SoundManager::Play(const std::shared_ptr<SoundClip>& sound) {
    return Play(sound, defaultPlayerObject(), false);
}

namespace {
// A free coroutine: everything it needs is copied into its frame when it is made, so neither the
// manager nor the target has to outlive the wait.
engine::Routine delayedPlay(std::weak_ptr<SoundManager> manager, std::shared_ptr<SoundClip> sound,
                            engine::Handle<engine::Object> target, bool hadTarget, float delayInSeconds) {
    co_await engine::seconds(delayInSeconds);
    // Locked only after the wait, so a pending delay does not keep the manager alive. If it is
    // gone by then, nothing plays.
    auto m = manager.lock();
    if (!m) co_return;
    // hadTarget separates "no target given" from "target destroyed during the wait". The first
    // uses the default player as it is now; the second passes null, which Play warns about and
    // refuses.
    m->Play(sound, hadTarget ? target.get() : m->defaultPlayerObject(), false);
}
}  // namespace

engine::Routine SoundManager::PlayWithDelay(std::shared_ptr<SoundClip> sound, engine::Object* playOn,
                                            float delayInSeconds) {
    engine::Handle<engine::Object> target = playOn ? playOn->handle() : engine::Handle<engine::Object>();
    return delayedPlay(weak_from_this(), std::move(sound), target, playOn != nullptr, delayInSeconds);
}

engine::Routine SoundManager::PlayWithDelay(std::shared_ptr<SoundClip> sound, float delayInSeconds) {
    return PlayWithDelay(std::move(sound), nullptr, delayInSeconds);
}

std::shared_ptr<SoundPlaylist> SoundManager::createPlaylist(
    const std::vector<std::shared_ptr<SoundClip>>& sounds, engine::Object* playOn) {
    return std::make_shared<SoundPlaylist>(sounds, playOn ? playOn : defaultPlayerObject());
}

std::vector<std::shared_ptr<AudibleSound>> SoundManager::getAudibleSoundByName(
    const std::string& name) const {
    std::vector<std::shared_ptr<AudibleSound>> out;
    for (const auto& s : currentlyPlayingSounds)
        if (s->Name() == name) out.push_back(s);
    return out;
}

std::vector<std::shared_ptr<AudibleSound>> SoundManager::getAudibleSoundsByLayer(
    const std::shared_ptr<SoundLayer>& layer) const {
    if (!layer) return {};
    return getAudibleSoundsByLayer(layer->Name());
}

std::vector<std::shared_ptr<AudibleSound>> SoundManager::getAudibleSoundsByLayer(
    const std::string& layerName) const {
    std::vector<std::shared_ptr<AudibleSound>> out;
    for (const auto& s : currentlyPlayingSounds) {
        // The layer is looked up at the time of the query, so a clip moved while it sounds is
        // found under its new layer. Sounds whose layer no longer exists are skipped.
        auto layer = s->Sound() ? s->Sound()->ParentLayer() : nullptr;
        if (layer && layer->Name() == layerName) out.push_back(s);
    }
    return out;
}

void SoundManager::StopAll() {
    // Iterates over a copy, since AudibleSound can reach removePlaying and a change to the live
    // list would invalidate the loop. The copy also keeps each sound alive during its Stop.
    auto snapshot = currentlyPlayingSounds;
    for (const auto& s : snapshot) s->Stop();
}

bool SoundManager::IsPlaying(const std::shared_ptr<SoundClip>& soundClip) const {
    auto snapshot = currentlyPlayingSounds;
    for (const auto& s : snapshot)
        if (s->Sound() == soundClip && s->isPlaying()) return true;
    return false;
}

void SoundManager::CleanUp() {
    auto snapshot = persistentAudibleList;
    for (const auto& s : snapshot) {
        if (s->isPlaying()) continue;
        s->CleanUp();
        // Erases one entry per pass. A sound reused twice has three pool entries and also appears
        // three times in the snapshot, so all three go.
        auto it = std::find(persistentAudibleList.begin(), persistentAudibleList.end(), s);
        if (it != persistentAudibleList.end()) persistentAudibleList.erase(it);
    }
}

SoundManagerEventProccessor* SoundManager::getProcessor(engine::Object* target) {
    if (!target || target->isDestroyed()) return nullptr;
    // The component added here resets the sound manager when it is destroyed, so hosting a sound
    // ties the current manager to the target's lifetime.
    return &target->getOrAddComponent<SoundManagerEventProccessor>();
}

void SoundManager::addPlaying(const std::shared_ptr<AudibleSound>& sound) {
    if (!isInPlayingList(sound.get())) currentlyPlayingSounds.push_back(sound);
}

void SoundManager::removePlaying(const AudibleSound* sound) {
    // Drops only the playing list's reference; the pool still holds the sound for reuse until
    // CleanUp.
    std::erase_if(currentlyPlayingSounds, [sound](const auto& s) { return s.get() == sound; });
}

bool SoundManager::isInPlayingList(const AudibleSound* sound) const {
    return std::any_of(currentlyPlayingSounds.begin(), currentlyPlayingSounds.end(),
                       [sound](const auto& s) { return s.get() == sound; });
}

}  // namespace KavoUtils::Sound
