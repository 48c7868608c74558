/*
 * Plays a clip through one device source kept for the component, and each one-shot through a
 * device source of its own. `play` makes the main source on demand, then starts an `AudioStream`
 * on it or attaches the clip's buffer, from `pendingTime_` if one was set. Device ids are stored
 * with the generation they were made in and compared with the current one, since closing the
 * device makes them stale. Gain is source volume times group volume, times a scale for one-shots.
 * A frame hook releases finished one-shots and removes itself when none are left.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Time.h"
#include "engine/runtime/Frames.h"

namespace engine {

namespace {

ALint sourceState(unsigned source) {
    // A failed query writes nothing, so the source then reads as not playing.
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void configure(ALuint source) {
    // Heard as is, wherever the object stands: no panning, no distance attenuation.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
}

}  // namespace

// The copy shares clip and group but starts with no device source, position or one-shots. It
// attaches itself so that group volume changes reach it too.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), group_(other.group_), volume_(other.volume_), loop_(other.loop_) {
    if (group_) group_->attach(handle<AudioSource>());
}

// May follow `onDestroy`; the second pass finds ids zeroed and lists empty, so nothing is deleted
// twice.
AudioSource::~AudioSource() {
    releaseSources();
    if (group_) group_->detach(this);
}

bool AudioSource::streamed() const {
    return clip_ && clip_->isStreamed();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback running.
    if (clip == clip_) return;
    stream_.reset();
    if (source_ != 0 && sourceDevice_ == AudioDevice::generation()) {
        // The old buffer cannot be released while a source still holds it.
        alSourceStop(source_);
        // OpenAL refuses to change the buffer of a playing source, hence the stop first.
        alSourcei(source_, AL_BUFFER, 0);
    }
    clip_ = std::move(clip);
    paused_ = false;
    pendingTime_ = 0;
}

// Leaves `source_` at 0 when no device or source can be had, which `play` takes as a reason to
// give up quietly.
void AudioSource::ensureSource() {
    if (source_ != 0 && sourceDevice_ == AudioDevice::generation()) return;
    source_ = 0;
    stream_.reset();  // its ids belonged to the old device
    if (!AudioDevice::open()) return;
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return;
    configure(id);
    source_ = id;
    sourceDevice_ = AudioDevice::generation();
    alSourcei(source_, AL_LOOPING, loop_ && !streamed() ? AL_TRUE : AL_FALSE);
    applyGain();
}

void AudioSource::play() {
    paused_ = false;
    if (!clip_ || !clip_->isValid()) return;
    ensureSource();
    if (source_ == 0) return;
    if (streamed()) {
        // A paused sound resumes where it was; otherwise `play` starts over, even if the sound is
        // already playing.
        if (stream_ && stream_->isPaused()) {
            stream_->resume();
            return;
        }
        // A queue must not loop on the device: the stream reads the start again itself.
        alSourcei(source_, AL_LOOPING, AL_FALSE);
        if (!stream_) stream_ = std::make_shared<AudioStream>(clip_, source_);
        stream_->setLoop(loop_);
        stream_->play(pendingTime_);
        pendingTime_ = 0;
        return;
    }
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    const ALint state = sourceState(source_);
    if (state == AL_PAUSED) {
        alSourcePlay(source_);
        return;
    }
    if (state == AL_PLAYING) alSourceStop(source_);
    ALint current = 0;
    alGetSourcei(source_, AL_BUFFER, &current);
    const unsigned buffer = clip_->bufferId();
    if (static_cast<unsigned>(current) != buffer) alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    // An offset set on a stopped source is where the next play starts.
    if (pendingTime_ > 0) alSourcef(source_, AL_SEC_OFFSET, pendingTime_);
    // Used once: the following play starts at the beginning unless `setTime` is called again.
    pendingTime_ = 0;
    alSourcePlay(source_);
}

void AudioSource::pause() {
    if (source_ == 0 || sourceDevice_ != AudioDevice::generation()) return;
    if (stream_) {
        stream_->pause();
        // Taken from the stream rather than assumed, so `unpause` acts only if the stream did
        // pause.
        paused_ = stream_->isPaused();
        return;
    }
    if (sourceState(source_) == AL_PLAYING) {
        alSourcePause(source_);
        paused_ = true;
    }
}

void AudioSource::unpause() {
    // Only undoes a pause, so it cannot start a source that was stopped or never played.
    if (!paused_) return;
    paused_ = false;
    if (stream_) {
        stream_->resume();
        return;
    }
    if (source_ != 0 && sourceDevice_ == AudioDevice::generation() && sourceState(source_) == AL_PAUSED)
        alSourcePlay(source_);
}

void AudioSource::stop() {
    paused_ = false;
    // Stopping also forgets a position set earlier, so the next play begins at 0.
    pendingTime_ = 0;
    if (stream_) stream_->stop();
    if (source_ != 0 && sourceDevice_ == AudioDevice::generation()) alSourceStop(source_);
}

void AudioSource::reapOneShots() {
    const unsigned generation = AudioDevice::generation();
    std::erase_if(oneShots_, [generation](OneShot& shot) {
        // With the device closed or replaced the id is already dead, so the entry is dropped
        // without any call on it.
        if (generation == 0 || shot.device != generation) return true;
        if (shot.stream ? shot.stream->isActive() : sourceState(shot.source) == AL_PLAYING) return false;
        // The stream plays on this source, so it must go before the source is deleted.
        shot.stream.reset();
        ALuint id = shot.source;
        alDeleteSources(1, &id);
        return true;
    });
}

void AudioSource::tickOneShots() {
    reapOneShots();
    if (oneShots_.empty()) {
        FrameHooks::remove(oneShotHook_);
        // Zero tells `playOneShot` to add the hook again.
        oneShotHook_ = 0;
        return;
    }
    // A playing sound needs no frames: sleep until the first one-shot is due to end, then
    // release its device source in that frame.
    float soonest = 1e9f;
    for (const OneShot& shot : oneShots_) {
        ALfloat offset = 0;
        if (shot.stream)
            offset = shot.stream->time();
        else
            alGetSourcef(shot.source, AL_SEC_OFFSET, &offset);
        // A 2 s clip at offset 0.5 s has 1.5 s left, so the wake-up is set 1.51 s from now; the
        // extra 0.01 s lets the sound end first. The next tick works out the time afresh.
        soonest = std::min(soonest, shot.clip->length() - offset);
    }
    Frames::wakeAt(Time::realtimeSinceStartup() + std::max(0.f, soonest) + 0.01);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    reapOneShots();
    if (!clip || !clip->isValid() || !AudioDevice::open()) return;
    const unsigned buffer = clip->bufferId();
    // Buffer 0 is normal for a streamed clip but means failure for a decoded one.
    if (buffer == 0 && !clip->isStreamed()) return;
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return;
    configure(id);
    // Only the lower end is limited, so a scale may amplify: volume 0.5, scale 2 and group 0.5
    // give a gain of 0.5.
    volumeScale = std::max(0.f, volumeScale);
    alSourcef(id, AL_GAIN, volume_ * volumeScale * (group_ ? group_->volume() : 1.f));
    std::shared_ptr<AudioStream> stream;
    if (clip->isStreamed()) {
        stream = std::make_shared<AudioStream>(clip, id);
        stream->play();
    } else {
        alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(id);
    }
    // Holding the clip keeps its device buffer from being deleted while the source plays it. The
    // scale is kept so that `applyGain` can work out the gain again later.
    oneShots_.push_back({id, AudioDevice::generation(), volumeScale, std::move(clip), std::move(stream)});
    if (oneShotHook_ == 0) {
        // One hook serves all one-shots. It captures a handle, not `this`, so it does nothing once
        // the component is gone.
        oneShotHook_ = FrameHooks::add(FramePhase::EndOfFrame, [self = handle<AudioSource>()] {
            if (AudioSource* s = self.get()) s->tickOneShots();
        });
    }
}

// Speaks for the main source only; running one-shots do not count.
bool AudioSource::isPlaying() const {
    if (source_ == 0 || sourceDevice_ != AudioDevice::generation()) return false;
    if (stream_) return stream_->isActive() && !stream_->isPaused();
    if (streamed()) return false;
    return sourceState(source_) == AL_PLAYING;
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (stream_) stream_->setLoop(loop);
    if (source_ != 0 && sourceDevice_ == AudioDevice::generation())
        alSourcei(source_, AL_LOOPING, loop && !streamed() ? AL_TRUE : AL_FALSE);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    applyGain();
}

// Also called by the group when its volume changes, and reaches one-shots that are already
// playing.
void AudioSource::applyGain() {
    const float groupVolume = group_ ? group_->volume() : 1.f;
    if (AudioDevice::generation() == 0) return;
    if (source_ != 0 && sourceDevice_ == AudioDevice::generation())
        alSourcef(source_, AL_GAIN, volume_ * groupVolume);
    for (const OneShot& shot : oneShots_)
        if (shot.device == AudioDevice::generation())
            alSourcef(shot.source, AL_GAIN, volume_ * shot.volumeScale * groupVolume);
}

// While nothing plays or is paused, this is the position the next `play` will start from.
float AudioSource::time() const {
    if (source_ == 0 || sourceDevice_ != AudioDevice::generation()) return pendingTime_;
    if (streamed()) return stream_ && stream_->isActive() ? stream_->time() : pendingTime_;
    const ALint state = sourceState(source_);
    if (state != AL_PLAYING && state != AL_PAUSED) return pendingTime_;
    ALfloat seconds = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// On a 3 s clip, 5 is clamped to 3, the end: a playing sound stops there, a looping one goes back
// to 0, and an idle one will start from 0. Without a clip the length is 0, so the position is 0.
void AudioSource::setTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.f;
    seconds = std::clamp(seconds, 0.f, length);
    const bool live = source_ != 0 && sourceDevice_ == AudioDevice::generation();
    if (streamed()) {
        if (!live || !stream_ || !stream_->isActive()) {
            pendingTime_ = seconds >= length ? 0.f : seconds;
        } else if (seconds >= length && !loop_) {
            stream_->stop();
            paused_ = false;
        } else {
            // A stream moves by being played again from the new position, so a pause has to be put
            // back afterwards.
            const bool wasPaused = stream_->isPaused();
            stream_->play(seconds >= length ? 0.f : seconds);
            if (wasPaused) stream_->pause();
        }
        return;
    }
    const ALint state = live ? sourceState(source_) : AL_INITIAL;
    if (state != AL_PLAYING && state != AL_PAUSED) {
        pendingTime_ = seconds >= length ? 0.f : seconds;
        return;
    }
    if (seconds >= length && !loop_) {
        // At the very end there is nothing left to hear.
        alSourceStop(source_);
        paused_ = false;
        return;
    }
    alSourcef(source_, AL_SEC_OFFSET, seconds >= length ? 0.f : seconds);
}

void AudioSource::setOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    if (group_ == group) return;
    if (group_) group_->detach(this);
    group_ = std::move(group);
    if (group_) group_->attach(handle<AudioSource>());
    // A sound already playing takes on the new group's volume at once, or full group volume if
    // there is none.
    applyGain();
}

// Streams go first, then device sources, then the lists and the hook. Ids from another device
// generation are only forgotten.
void AudioSource::releaseSources() {
    stream_.reset();  // before its source goes
    for (OneShot& shot : oneShots_) shot.stream.reset();
    const unsigned generation = AudioDevice::generation();
    if (generation != 0) {
        if (source_ != 0 && sourceDevice_ == generation) {
            ALuint id = source_;
            alSourceStop(id);
            alDeleteSources(1, &id);
        }
        for (const OneShot& shot : oneShots_) {
            if (shot.device != generation) continue;
            ALuint id = shot.source;
            alSourceStop(id);
            alDeleteSources(1, &id);
        }
    }
    source_ = 0;
    oneShots_.clear();
    if (oneShotHook_ != 0) FrameHooks::remove(oneShotHook_);
    oneShotHook_ = 0;
}

void AudioSource::onDisable() {
    stop();
    reapOneShots();
    // One-shots are silenced but stay listed; the frame hook finds them ended and deletes their
    // sources.
    for (const OneShot& shot : oneShots_) {
        if (shot.stream) shot.stream->stop();
        if (shot.device == AudioDevice::generation()) alSourceStop(shot.source);
    }
}

void AudioSource::onDestroy() {
    releaseSources();
    if (group_) group_->detach(this);
}

}  // namespace engine
