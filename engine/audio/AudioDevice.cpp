#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioStream.h"
#include "engine/core/Console.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool failed = false;  // the last open failed; not retried until close()
    bool headless = false;
    int rate = 0;
    int channels = 2;
    unsigned generation = 0;
};

// Never destroyed: clips and sources may be released during static destruction and must still
// be able to ask whether their device is the open one.
DeviceState& state() {
    static DeviceState* s = new DeviceState;
    return *s;
}

bool makeCurrent(DeviceState& s, const ALCint* attributes) {
    s.context = alcCreateContext(s.device, attributes);
    if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    // Sounds are not placed in space: the listener sits at the origin and sources are
    // relative to it, so every source is heard at exactly its gain.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.f);
    ++s.generation;
    return true;
}

}  // namespace

bool AudioDevice::open() {
    DeviceState& s = state();
    if (s.context) return true;
    if (s.failed) return false;
    const Runtime* rt = Runtime::current();
    if (s.headless || (rt && rt->headless())) {
        // Only effective before the library's first call, which is why it sits here.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    s.device = alcOpenDevice(nullptr);
    if (!s.device) s.device = alcOpenDevice("No Output");
    if (!s.device || !makeCurrent(s, nullptr)) {
        s.failed = true;
        Console::warning("AUDIO: no audio device could be opened; sounds play silently");
        return false;
    }
    s.loopback = false;
    ALCint rate = 0;
    alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
    s.rate = rate;
    s.channels = 2;
    return true;
}

void AudioDevice::setHeadless(bool headless) {
    state().headless = headless;
}

bool AudioDevice::openLoopback(int sampleRate, int channels) {
    close();
    DeviceState& s = state();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Console::error("AUDIO: the loopback extension is missing");
        return false;
    }
    s.device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!s.device) {
        Console::error("AUDIO: the loopback device could not be opened");
        return false;
    }
    const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (!alcIsRenderFormatSupportedSOFT(s.device, sampleRate, layout, ALC_FLOAT_SOFT)) {
        Console::error("AUDIO: the loopback device cannot render " + std::to_string(sampleRate) +
                       " Hz float");
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    // No limiter and no HRTF: the rendered samples must be the plain sum of source x gain.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 layout,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!makeCurrent(s, attributes)) {
        Console::error("AUDIO: the loopback context could not be made");
        return false;
    }
    s.loopback = true;
    s.rate = sampleRate;
    s.channels = channels == 1 ? 1 : 2;
    return true;
}

std::vector<float> AudioDevice::render(std::size_t frames) {
    DeviceState& s = state();
    if (!s.context || !s.loopback || frames == 0) return {};
    std::vector<float> out(frames * static_cast<std::size_t>(s.channels));
    // In short slices with the streams refilled between them, as the refill thread would in
    // real time: a stream never runs dry however much is rendered at once.
    constexpr std::size_t kSlice = 1024;
    for (std::size_t done = 0; done < frames; done += kSlice) {
        AudioStream::serviceAll();
        const std::size_t n = std::min(kSlice, frames - done);
        alcRenderSamplesSOFT(s.device, out.data() + done * static_cast<std::size_t>(s.channels),
                             static_cast<ALCsizei>(n));
    }
    return out;
}

bool AudioDevice::isLoopback() {
    return state().context && state().loopback;
}
bool AudioDevice::isOpen() {
    return state().context != nullptr;
}
int AudioDevice::sampleRate() {
    return state().rate;
}
int AudioDevice::channels() {
    return state().channels;
}
unsigned AudioDevice::generation() {
    return state().context ? state().generation : 0;
}

void AudioDevice::close() {
    DeviceState& s = state();
    AudioStream::deviceClosing();
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.loopback = false;
    s.failed = false;
    // Ids handed out on the old device are stale from now on.
    ++s.generation;
}

}  // namespace engine
