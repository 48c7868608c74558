/*
 * Plays long clips by decoding the file in short pieces into a few OpenAL buffers that circulate
 * between a free list and the source's queue. The constructor opens the file, makes the buffers
 * and registers the stream's state; play seeks, fills the queue and starts the source. From then
 * on service takes finished buffers back, refills them and notices the end, called by one
 * background thread shared by all streams and by the state queries. One registry mutex guards
 * every registered state, and device calls are skipped once the device generation no longer
 * matches.
 */
#include "engine/audio/AudioStream.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Console.h"

namespace engine {

namespace {

constexpr int kBuffers = 4;                                    // queued per stream
// At 44100 Hz a buffer holds 44100 / 4 = 11025 frames, so four of them queue one second of sound.
constexpr int kBuffersPerSecond = 4;                           // each holds a quarter of a second
constexpr auto kRefillEvery = std::chrono::milliseconds(100);  // well inside the second queued

// Mirrors one buffer on the source's queue, so a sample offset reported by the device can be
// turned back into a clip position.
struct Queued {
    ALuint buffer;
    std::size_t start;   // the clip frame its first sample is
    std::size_t frames;  // never across the loop point, so positions stay exact
};

}  // namespace

// Touched only under the registry lock once registered. While the device is live, each buffer id
// sits in either free or queued between calls, which is what lets the destructor delete them all
// from one list.
struct AudioStream::State {
    std::shared_ptr<const AudioClip> clip;
    ALuint source = 0;
    unsigned device = 0;  // 0: the ids are stale or were never made
    SNDFILE* file = nullptr;
    int fileChannels = 1;
    std::size_t bufferFrames = 0;
    std::vector<ALuint> free;
    std::deque<Queued> queued;
    std::vector<std::int16_t> scratch;
    std::vector<std::int16_t> mixed;
    std::size_t readFrame = 0;  // the next frame the file gives
    bool loop = false;
    bool active = false;
    bool paused = false;
    bool atEnd = false;   // nothing more to queue
    bool broken = false;  // the file stopped decoding; logged once
    float idleTime = 0;   // the position while not active
};

namespace {

// The one lock covers the stream list, the quit flag and the contents of every listed state, so a
// stream cannot vanish while the thread is servicing it.
struct Registry {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<AudioStream::State*> streams;
    std::thread thread;
    bool quit = false;
};

// Never destroyed: a source released during static destruction still ends its stream.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Buffer and source ids belong to the device generation that made them; this must hold before any
// OpenAL call on the stream.
bool live(const AudioStream::State& s) {
    return s.device != 0 && s.device == AudioDevice::generation();
}

// Decodes the next buffer's frames into s.mixed from s.readFrame; 0 at the end of the file.
std::size_t decode(AudioStream::State& s) {
    const auto channels = static_cast<std::size_t>(s.clip->channels());
    const auto fileChannels = static_cast<std::size_t>(s.fileChannels);
    const std::size_t length = s.clip->frames();
    // Clipped to what is left of the clip: with 100000 frames, readFrame 99225 and 11025 per
    // buffer, the last buffer asks for only 775.
    const std::size_t want = std::min(s.bufferFrames, length > s.readFrame ? length - s.readFrame : 0);
    s.scratch.resize(want * fileChannels);
    std::size_t got = 0;
    // A read may return fewer frames than asked for, so it repeats until the buffer is full or the
    // file gives nothing.
    while (got < want) {
        const sf_count_t n = sf_readf_short(s.file, s.scratch.data() + got * fileChannels,
                                            static_cast<sf_count_t>(want - got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The request was already cut to the clip's length, so a shortfall here is a file that ended
    // early or failed, not the normal end.
    if (got < want) {
        if (!s.broken)
            Console::error("AUDIO: clip \"" + s.clip->name() + "\" stopped decoding at " +
                           std::to_string(static_cast<double>(s.readFrame + got) / s.clip->sampleRate()) +
                           " s of " + std::to_string(s.clip->length()) + " s");
        s.broken = true;
    }
    s.mixed.resize(got * channels);
    if (fileChannels == channels) {
        std::copy_n(s.scratch.begin(), got * channels, s.mixed.begin());
    } else {
        // Down-mix to stereo as the whole-decoded clips do: the first two channels.
        for (std::size_t f = 0; f < got; ++f) {
            // Samples are interleaved: in a six-channel file, frame 2 starts at scratch[12] and
            // goes to mixed[4] and mixed[5].
            s.mixed[f * 2] = s.scratch[f * fileChannels];
            s.mixed[f * 2 + 1] = s.scratch[f * fileChannels + 1];
        }
    }
    // Advances by what was really decoded, so a partial buffer is still queued and played before
    // the stream ends.
    s.readFrame += got;
    return got;
}

// readFrame moves only when the seek succeeds. A failure marks the stream broken, which fill turns
// into the end of the queue.
bool seekFile(AudioStream::State& s, std::size_t frame) {
    if (sf_seek(s.file, static_cast<sf_count_t>(frame), SEEK_SET) < 0) {
        if (!s.broken) Console::error("AUDIO: cannot seek in clip \"" + s.clip->name() + "\"");
        s.broken = true;
        return false;
    }
    s.readFrame = frame;
    return true;
}

// Queues decoded buffers until the queue is full or the clip ends (without loop).
void fill(AudioStream::State& s) {
    const ALenum format = s.clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!s.free.empty() && !s.atEnd) {
        if (s.broken) {
            s.atEnd = true;
            break;
        }
        if (s.readFrame >= s.clip->frames()) {
            // The wrap happens between buffers, so one buffer never holds both the clip's end and
            // its start.
            if (!s.loop || !seekFile(s, 0)) {
                s.atEnd = true;
                break;
            }
        }
        // Taken before decoding, because decode moves readFrame on.
        const std::size_t start = s.readFrame;
        const std::size_t frames = decode(s);
        if (frames == 0) continue;  // broken: ends at the top of the loop
        const ALuint buffer = s.free.back();
        s.free.pop_back();
        // OpenAL copies the samples here, so mixed can be reused for the next buffer at once.
        alBufferData(buffer, format, s.mixed.data(),
                     static_cast<ALsizei>(s.mixed.size() * sizeof(std::int16_t)), s.clip->sampleRate());
        alSourceQueueBuffers(s.source, 1, &buffer);
        s.queued.push_back({buffer, start, frames});
    }
}

// The device returns buffers in the order they were queued, so dropping the front entry keeps the
// mirror in step with the source.
void unqueueProcessed(AudioStream::State& s) {
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !s.queued.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(s.source, 1, &buffer);
        s.free.push_back(buffer);
        s.queued.pop_front();
    }
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Takes every buffer off the source (stopped first).
void clearQueue(AudioStream::State& s) {
    alSourceStop(s.source);
    // Attaching buffer 0 detaches the whole queue, which OpenAL refuses on a playing or paused
    // source.
    alSourcei(s.source, AL_BUFFER, 0);
    for (const Queued& q : s.queued) s.free.push_back(q.buffer);
    s.queued.clear();
}

// Under the registry lock.
void service(AudioStream::State& s) {
    if (!s.active) return;
    if (!live(s)) {
        s.active = false;
        return;
    }
    // Finished buffers must come back first, since fill can only use those in the free list.
    unqueueProcessed(s);
    fill(s);
    // Still empty after a refill means nothing is left to decode and the last buffer has been
    // heard. Until then the stream stays active even with atEnd set.
    if (s.queued.empty()) {
        // Played to its end.
        s.active = false;
        s.paused = false;
        s.idleTime = 0;
        return;
    }
    // The thread came late and the source ran dry: carry on from what is queued now.
    if (!s.paused && sourceState(s.source) != AL_PLAYING) alSourcePlay(s.source);
}

float position(const AudioStream::State& s) {
    if (!s.active || !live(s) || s.queued.empty()) return s.idleTime;
    ALint offset = 0;
    alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the head of the queue, processed buffers included.
    auto frame = static_cast<std::size_t>(std::max(0, offset));
    // Walks the queue to the entry holding the offset. With a head of 775 frames starting at 99225
    // and an offset of 1000, the sound is 225 frames into the next entry; if that one starts at 0
    // after a loop, the result is 225 / 44100, about 0.005 s.
    for (const Queued& q : s.queued) {
        if (frame < q.frames)
            return static_cast<float>(static_cast<double>(q.start + frame) / s.clip->sampleRate());
        frame -= q.frames;
    }
    // An offset at or beyond everything queued reports the end of the last buffer.
    const Queued& last = s.queued.back();
    return static_cast<float>(static_cast<double>(last.start + last.frames) / s.clip->sampleRate());
}

// Holds the lock except while waiting. With something playing it wakes at least every 100 ms; with
// all streams paused or idle it sleeps until notified.
void refillLoop() {
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    while (!r.quit) {
        bool playing = false;
        for (AudioStream::State* s : r.streams) {
            service(*s);
            playing = playing || (s->active && !s->paused);
        }
        if (r.quit) break;
        if (playing)
            r.wake.wait_for(guard, kRefillEvery);
        else
            r.wake.wait(guard);
    }
}

}  // namespace

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, unsigned source)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.clip = std::move(clip);
    s.source = source;
    // When this or a later step fails, device stays 0, so the object still exists and is counted
    // but play does nothing.
    if (s.clip && s.clip->isStreamed() && source != 0 && AudioDevice::generation() != 0) {
        SF_INFO info{};
        s.file = sf_open(s.clip->path().c_str(), SFM_READ, &info);
        if (!s.file) {
            Console::error("AUDIO: cannot read clip \"" + s.clip->name() + "\" (" + s.clip->path() +
                           ") any more");
        } else {
            s.fileChannels = std::max(1, info.channels);
            s.bufferFrames =
                static_cast<std::size_t>(std::max(1024, s.clip->sampleRate() / kBuffersPerSecond));
            ALuint ids[kBuffers] = {};
            // Clears any earlier error, so the check below speaks only for alGenBuffers.
            alGetError();
            alGenBuffers(kBuffers, ids);
            if (alGetError() == AL_NO_ERROR) {
                s.free.assign(ids, ids + kBuffers);
                s.device = AudioDevice::generation();
            } else {
                Console::error("AUDIO: no device buffers to stream clip \"" + s.clip->name() + "\"");
            }
        }
    }
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // Registered last, because the thread may service the state as soon as the lock is released.
    r.streams.push_back(&s);
    if (!r.thread.joinable()) {
        r.quit = false;
        r.thread = std::thread(refillLoop);
    }
}

AudioStream::~AudioStream() {
    Registry& r = registry();
    std::thread finished;
    {
        std::lock_guard guard(r.lock);
        State& s = *state_;
        // Once off the list under the lock, the thread can no longer reach this state.
        std::erase(r.streams, &s);
        if (live(s)) {
            // Brings every buffer back to the free list, and OpenAL will not delete a buffer still
            // attached to a source.
            clearQueue(s);
            alDeleteBuffers(static_cast<ALsizei>(s.free.size()), s.free.data());
        }
        if (s.file) sf_close(s.file);
        if (r.streams.empty()) {
            // The last stream: the thread goes with it and comes back with the next one.
            r.quit = true;
            finished = std::move(r.thread);
        }
    }
    r.wake.notify_all();
    // Joined after the lock is released: the thread needs that lock to leave its wait and see
    // quit, so joining inside would deadlock.
    if (finished.joinable()) finished.join();
}

void AudioStream::play(float seconds) {
    Registry& r = registry();
    {
        std::lock_guard guard(r.lock);
        State& s = *state_;
        if (!live(s) || !s.file) return;
        clearQueue(s);
        const std::size_t length = s.clip->frames();
        auto frame =
            static_cast<std::size_t>(std::clamp(seconds, 0.f, s.clip->length()) * s.clip->sampleRate());
        // A position at or past the last frame starts from the beginning.
        if (frame >= length) frame = 0;
        s.atEnd = false;
        s.paused = false;
        if (!seekFile(s, frame)) return;
        fill(s);
        if (s.queued.empty()) return;
        s.active = true;
        alSourcePlay(s.source);
    }
    // The thread may be in its untimed sleep; without this nothing would refill the queue after
    // the first second.
    r.wake.notify_all();
}

void AudioStream::pause() {
    std::lock_guard guard(registry().lock);
    State& s = *state_;
    if (!s.active || !live(s) || s.paused) return;
    alSourcePause(s.source);
    // Also keeps service from restarting the source, which it does for any active stream found not
    // playing.
    s.paused = true;
}

void AudioStream::resume() {
    Registry& r = registry();
    {
        std::lock_guard guard(r.lock);
        State& s = *state_;
        if (!s.active || !live(s) || !s.paused) return;
        s.paused = false;
        alSourcePlay(s.source);
    }
    // Paused streams do not keep the thread on its timed wait, so it has to be woken again.
    r.wake.notify_all();
}

void AudioStream::stop() {
    std::lock_guard guard(registry().lock);
    State& s = *state_;
    s.active = false;
    s.paused = false;
    s.idleTime = 0;
    // The flags are reset even with a stale device; only the queue needs live ids.
    if (live(s)) clearQueue(s);
}

void AudioStream::setLoop(bool loop) {
    std::lock_guard guard(registry().lock);
    state_->loop = loop;
    // A clip that ended its queue without looping can now queue its start again.
    if (loop && state_->active) state_->atEnd = false;
}

bool AudioStream::isActive() const {
    std::lock_guard guard(registry().lock);
    // Servicing first notices an end reached since the thread's last pass, so the answer is not
    // late by up to a refill interval.
    service(*state_);
    return state_->active;
}

bool AudioStream::isPaused() const {
    std::lock_guard guard(registry().lock);
    return state_->active && state_->paused;
}

float AudioStream::time() const {
    std::lock_guard guard(registry().lock);
    service(*state_);
    return position(*state_);
}

void AudioStream::serviceAll() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (State* s : r.streams) service(*s);
}

void AudioStream::deviceClosing() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (State* s : r.streams) {
        // No OpenAL calls, the ids are simply dropped. Only the constructor sets device, so this
        // stream stays silent from here on, even if a new device opens.
        s->device = 0;
        s->active = false;
        s->queued.clear();
        s->free.clear();
    }
}

int AudioStream::count() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return static_cast<int>(r.streams.size());
}

}  // namespace engine
