/*
 * Plays a list of clips one at a time by chaining completion events. PlayNext starts the clip at
 * the current index and subscribes to its completion; currentSoundDone then advances the index and
 * calls PlayNext again, or reports the end. The _isPlaying flag decides whether a completion moves
 * the list on, so pausing and stopping work by clearing it. At most one subscription is tracked,
 * and it must be removed while its sound is still held.
 */
#include "kavo/sound/SoundPlaylist.h"

#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/sound/SoundManagerEventProccessor.h"

namespace KavoUtils::Sound {

SoundPlaylist::SoundPlaylist(std::vector<std::shared_ptr<SoundClip>> clips, engine::Object* playOn)
    : sounds(std::move(clips)) {
    // Without a live target the handle stays empty; PlayNext then passes a null target, which the
    // manager refuses with a warning.
    if (playOn && !playOn->isDestroyed())
        proccessor =
            playOn->getOrAddComponent<SoundManagerEventProccessor>().handle<SoundManagerEventProccessor>();
}

SoundPlaylist::~SoundPlaylist() {
    unsubscribeCurrent();
}

void SoundPlaylist::Play() {
    _currentSoundIndex = 0;
    _isPlaying = true;
    PlayNext();
}

void SoundPlaylist::PlayNext() {
    _isPlaying = true;
    // Must come before the reset below, which drops the pointer needed to remove the handler.
    unsubscribeCurrent();
    _currentSound.reset();
    if (_currentSoundIndex < 0 || _currentSoundIndex >= static_cast<int>(sounds.size())) return;
    engine::Object* target = proccessor ? &proccessor->object() : nullptr;
    _currentSound = SoundManager::getInstance()->Play(sounds[_currentSoundIndex], target, false);
    if (!_currentSound) return;
    // The playlist owns the sound and the sound's event owns this handler, so a strong capture
    // would keep both alive in a cycle.
    std::weak_ptr<SoundPlaylist> self = weak_from_this();
    currentSubscription_ = _currentSound->SoundComplete.add([self](std::shared_ptr<AudibleSound> sound) {
        if (auto playlist = self.lock()) playlist->currentSoundDone(std::move(sound));
    });
}

void SoundPlaylist::currentSoundDone(std::shared_ptr<AudibleSound>) {
    if (!_isPlaying) return;
    auto self = shared_from_this();  // a listener may drop the last reference
    // With three clips the index goes 0, 1, 2, raising PlaylistJump twice. At 2 the test 3 < 3
    // fails, so PlaylistComplete is raised and the index stays at 2.
    if (_currentSoundIndex + 1 < static_cast<int>(sounds.size())) {
        ++_currentSoundIndex;
        PlayNext();
        PlaylistJump.invoke(self);
    } else {
        // Cleared before the event, so a listener that calls Play() to loop the list is not
        // overridden afterwards.
        _isPlaying = false;
        PlaylistComplete.invoke(self);
    }
}

void SoundPlaylist::stopAndGoto(int index) {
    if (index < 0 || index >= static_cast<int>(sounds.size()))
        throw std::out_of_range("Index " + std::to_string(index) + " is out of range. Max index is: " +
                                std::to_string(static_cast<int>(sounds.size()) - 1));
    // Clears _isPlaying first, so a completion raised while stopping would be ignored and could
    // not advance the index. PlayNext sets the flag again.
    StopCurrent();
    _currentSoundIndex = index;
    PlayNext();
    PlaylistJump.invoke(shared_from_this());
}

void SoundPlaylist::StopCurrent() {
    _isPlaying = false;
    if (_currentSound) _currentSound->Stop();
}

void SoundPlaylist::Stop() {
    _isPlaying = false;
    if (_currentSound) {
        unsubscribeCurrent();
        _currentSound->Stop();
    }
}

void SoundPlaylist::PausePlaylist(bool pauseCurrent) {
    if (pauseCurrent && _currentSound) _currentSound->Pause(false);
    _isPlaying = false;
}

void SoundPlaylist::UnPausePlayList(bool unPauseCurrentSound) {
    _isPlaying = true;
    if (unPauseCurrentSound && _currentSound) _currentSound->Play();
}

float SoundPlaylist::totalLength() const {
    float total = 0;
    for (const auto& clip : sounds)
        if (clip) total += clip->Length();
    return total;
}

void SoundPlaylist::unsubscribeCurrent() {
    // An id of 0 means no subscription, which makes repeated calls harmless.
    if (_currentSound && currentSubscription_ != 0) _currentSound->SoundComplete.remove(currentSubscription_);
    currentSubscription_ = 0;
}

}  // namespace KavoUtils::Sound
