#pragma once
// A fixed list of registered clips played one after another on one object.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace KavoUtils::Sound {

class AudibleSound;
class SoundClip;
class SoundManagerEventProccessor;
class SoundPlaylist;

/// Handler of the playlist's events: the playlist.
using PlaylistDelegate = std::function<void(std::shared_ptr<SoundPlaylist>)>;

/// Plays its clips in order through the sound manager, telling its listeners when it moves to
/// another clip and when the last one has finished. Made by `SoundManager::createPlaylist`;
/// always owned by a std::shared_ptr. Every clip must be registered on a layer of the current
/// manager, or the playlist is left without a current sound.
class SoundPlaylist : public std::enable_shared_from_this<SoundPlaylist> {
public:
    SoundPlaylist(std::vector<std::shared_ptr<SoundClip>> sounds, engine::Object* playOn);
    ~SoundPlaylist();

    /// Starts from the first clip.
    void Play();
    /// Plays the clip at `currentSoundIndex()`.
    void PlayNext();
    /// Stops the current clip and plays the one at `soundIndexInPlaylist`; an index past the end
    /// throws std::out_of_range and changes nothing.
    void stopAndGoto(int soundIndexInPlaylist);
    /// Stops the current clip (its end is not reported) and the playlist.
    void StopCurrent();
    void Stop();
    /// Stops running; with `pauseCurrent` the current clip pauses too, else it plays on without
    /// advancing the list at its end.
    void PausePlaylist(bool pauseCurrent);
    /// Runs again; with `unPauseCurrentSound` the current clip plays on from where it paused.
    void UnPausePlayList(bool unPauseCurrentSound);
    /// Completion handler of the current clip.
    void currentSoundDone(std::shared_ptr<AudibleSound> sound);

    int currentSoundIndex() const { return _currentSoundIndex; }
    bool isPlaying() const { return _isPlaying; }
    /// Sum of the clip lengths in seconds.
    float totalLength() const;
    const std::shared_ptr<AudibleSound>& currentSound() const { return _currentSound; }

    engine::Event<std::shared_ptr<SoundPlaylist>> PlaylistJump;
    engine::Event<std::shared_ptr<SoundPlaylist>> PlaylistComplete;

private:
    void unsubscribeCurrent();

    std::vector<std::shared_ptr<SoundClip>> sounds;
    engine::Handle<SoundManagerEventProccessor> proccessor;
    int _currentSoundIndex = 0;
    std::shared_ptr<AudibleSound> _currentSound;
    engine::EventId currentSubscription_ = 0;
    bool _isPlaying = false;
};

}  // namespace KavoUtils::Sound
