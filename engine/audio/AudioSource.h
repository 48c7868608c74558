#pragma once
// A component that plays an audio clip: play, pause, stop, loop, volume, position, one-shots.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioStream;

/// Plays one clip at a time (plus any number of overlapping one-shots); streamed clips play
/// through an `AudioStream` on the same source, with the same calls. Sounds are not placed
/// in space: every source is heard at its volume, centred. Without an audio device every call
/// still works and nothing is heard. Stopped when disabled or destroyed.
class AudioSource : public Component {
public:
    AudioSource() = default;
    /// Copies the settings (clip, volume, loop, group), not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void setClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

    /// Plays the clip from the current position (0 after stop or end; where it was set with
    /// setTime). Playing while already playing restarts from the start.
    void play();
    /// Keeps the position; `unpause` (or `play`) continues from it.
    void pause();
    void unpause();
    /// Stops and rewinds to 0.
    void stop();
    /// Plays `clip` once over whatever this source plays, at volume x `volumeScale`; not
    /// affected by stop/pause of the main clip, stopped when the component goes.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);

    /// True while the clip plays (false when paused, stopped or at its end).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// One-shots still holding a device voice; finished ones are let go in the frame after their end.
    std::size_t oneShotCount() const { return oneShots_.size(); }

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    /// 0 to 1, clamped. Heard volume = volume x mixer group volume.
    float volume() const { return volume_; }
    void setVolume(float volume);
    /// Playback position in seconds, 0 to the clip length. Writing it while stopped sets where
    /// the next play starts.
    float time() const;
    void setTime(float seconds);

    void setOutputGroup(std::shared_ptr<AudioMixerGroup> group);
    const std::shared_ptr<AudioMixerGroup>& outputGroup() const { return group_; }

    /// Mixer-group side: re-applies volume x group volume to the device.
    void applyGain();

protected:
    void onDisable() override;
    void onDestroy() override;

private:
    void ensureSource();
    void releaseSources();
    void reapOneShots();
    void tickOneShots();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.f;
    bool loop_ = false;
    bool paused_ = false;
    float pendingTime_ = 0;  // position for the next play while stopped
    unsigned source_ = 0;    // device source, 0 when none
    unsigned sourceDevice_ = 0;
    std::shared_ptr<AudioStream> stream_;  // a streamed clip's queue on `source_`
    struct OneShot {
        unsigned source;
        unsigned device;  // device generation of `source`
        float volumeScale;
        std::shared_ptr<AudioClip> clip;      // keeps the buffer alive while it plays
        std::shared_ptr<AudioStream> stream;  // for a streamed clip
    };
    bool streamed() const;
    std::vector<OneShot> oneShots_;
    int oneShotHook_ = 0;  // frame hook that releases finished one-shots, while there are any
};

}  // namespace engine
