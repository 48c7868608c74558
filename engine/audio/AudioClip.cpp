/*
 * Turns sound files or samples in memory into clips and hands decoded samples to the device. A
 * name is checked, searched for in the two folders and looked up in a cache of weak pointers
 * before the file is decoded; a large seekable file is only probed and keeps its path for
 * streaming. Load failures are logged and become silent clips, so callers get an object either
 * way. The device buffer is made on first use and stored with the device generation, which decides
 * later whether its id still counts.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Console.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace fs = std::filesystem;

// Channel counts and rates below 1 are replaced here, so `frames` and `length` never divide by
// zero.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> interleaved, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(interleaved)),
      channels_(channels < 1 ? 1 : channels),
      sampleRate_(sampleRate < 1 ? 44100 : sampleRate) {}

AudioClip::AudioClip(std::string name, std::string path, std::size_t frames, int channels, int sampleRate)
    : name_(std::move(name)),
      path_(std::move(path)),
      streamFrames_(frames),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate < 1 ? 44100 : sampleRate) {}

// Delegates with an empty vector so that channels and rate pass the same checks, then fills the
// samples in.
AudioClip::AudioClip(std::string name, const std::vector<float>& interleaved, int channels, int sampleRate)
    : AudioClip(std::move(name), std::vector<std::int16_t>{}, channels, sampleRate) {
    samples_.reserve(interleaved.size());
    // Clamping comes before scaling so that no value overflows 16 bits: 1.0 gives 32767, -1.0
    // gives -32767, 0.5 gives 16384, and 1.7 is stored as 1.0 would be.
    for (float f : interleaved)
        samples_.push_back(static_cast<std::int16_t>(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f)));
}

AudioClip::~AudioClip() {
    // Ids from a closed device are dropped without a call, because the same number may name
    // another clip's buffer on the device open now.
    if (buffer_ != 0 && bufferDevice_ == AudioDevice::generation()) {
        ALuint id = buffer_;
        alDeleteBuffers(1, &id);
    }
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Console::error("AUDIO: clip \"" + name + "\" has " + std::to_string(channels) +
                       " channels; only mono and stereo play");
        return silent(std::move(name));
    }
    return std::make_shared<AudioClip>(std::move(name), interleaved, channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::silent(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>{}, 1, 44100);
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path, std::string name) {
    if (name.empty()) name = fs::path(path).stem().string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        Console::error("AUDIO: cannot read clip \"" + name + "\" (" + path + "): " + sf_strerror(nullptr));
        return silent(std::move(name));
    }
    // The size is that of the samples as heard, at most two channels: mono streams from 131073
    // frames, stereo from 65537. Files that cannot seek or give no length are decoded whole below.
    if (info.seekable && info.frames > 0 && info.channels > 0 && info.samplerate > 0 &&
        static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(std::min(info.channels, 2)) *
                sizeof(std::int16_t) >
            kStreamAboveBytes) {
        // Long: check that the start decodes, then leave the rest in the file.
        std::vector<std::int16_t> probe(4096 * static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_short(file, probe.data(), 4096);
        sf_close(file);
        if (read <= 0) {
            Console::error("AUDIO: clip \"" + name + "\" (" + path + ") holds no samples");
            return silent(std::move(name));
        }
        return std::make_shared<AudioClip>(std::move(name), path, static_cast<std::size_t>(info.frames),
                                           std::min(info.channels, 2), info.samplerate);
    }
    std::vector<std::int16_t> samples;
    int channels = info.channels;
    if (info.frames > 0 && info.channels > 0) {
        samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
        // Fewer frames may decode than the header announced; cutting to the number read keeps
        // trailing zeros out of the clip. A failed read becomes size 0 and is reported below.
        samples.resize(static_cast<std::size_t>(read < 0 ? 0 : read) *
                       static_cast<std::size_t>(info.channels));
    }
    sf_close(file);
    if (samples.empty()) {
        Console::error("AUDIO: clip \"" + name + "\" (" + path + ") holds no samples");
        return silent(std::move(name));
    }
    if (channels > 2) {
        // Down-mix to stereo: the first two channels carry the music of every file we ship.
        std::vector<std::int16_t> stereo;
        const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
        stereo.reserve(frames * 2);
        // With 6 channels, frame 2 starts at sample 12, so samples 12 and 13 are kept and 14 to 17
        // dropped.
        for (std::size_t f = 0; f < frames; ++f) {
            stereo.push_back(samples[f * channels]);
            stereo.push_back(samples[f * channels + 1]);
        }
        samples = std::move(stereo);
        channels = 2;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, info.samplerate);
}

namespace {
// Clips loaded by name and still held by someone: a scene that loads the same sound again
// gets the same samples instead of decoding the file once more.
std::mutex g_cacheLock;
std::map<std::string, std::weak_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> c;
    return c;
}

std::shared_ptr<AudioClip> loadCached(const fs::path& file, const std::string& name) {
    // The name is part of the key because the clip carries it: one file loaded under two names
    // gives two clips. "Sounds/click" and "Sounds/click.wav" share one when both resolve to the
    // same file, since both have the stem "click".
    const std::string key = file.string() + "\n" + name;
    {
        // The lock covers only the map, not the decoding below, so a long file does not hold up
        // other loads. A first lookup leaves an empty entry behind, which counts as expired.
        std::lock_guard guard(g_cacheLock);
        if (auto clip = cache()[key].lock()) return clip;
    }
    auto clip = AudioClip::loadFile(file.string(), name);
    // Silent clips are not cached, so a file that failed is tried again at the next load.
    if (clip->isValid()) {
        std::lock_guard guard(g_cacheLock);
        std::erase_if(cache(), [](const auto& entry) { return entry.second.expired(); });
        cache()[key] = clip;
    }
    return clip;
}
}  // namespace

namespace {
/// The file `name` resolves to (assets folder first, then the package contents), or empty.
fs::path findClipFile(const std::string& name) {
    static const char* const extensions[] = {".wav", ".ogg", ".flac", ".mp3"};
    const fs::path relative(name);
    // The first folder with any match wins: an .mp3 in the assets is taken before a .wav in the
    // package contents.
    for (const std::string& root : {Paths::assetsPath(), Paths::contentsPath()}) {
        if (root.empty()) continue;
        std::error_code ec;
        const fs::path base = fs::path(root) / relative;
        // A dot in the name may not be an extension: "step.1" is tried as it stands, then as
        // "step.1.wav" and so on, since the extension is appended, not swapped.
        if (relative.has_extension() && fs::is_regular_file(base, ec)) return base;
        for (const char* ext : extensions) {
            fs::path candidate = base;
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

// An absolute path would replace the root it is joined to in `findClipFile`. The ".." test looks
// at the whole text, so a plain name such as "a..b" is refused too.
bool isSafeClipName(const std::string& name) {
    return !fs::path(name).is_absolute() && name.find("..") == std::string::npos;
}
}  // namespace

bool AudioClip::exists(const std::string& name) {
    return isSafeClipName(name) && !findClipFile(name).empty();
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name) {
    if (!isSafeClipName(name)) {
        Console::error("AUDIO: clip name \"" + name + "\" must be relative to the assets folder");
        return silent(fs::path(name).stem().string());
    }
    const std::string stem = fs::path(name).stem().string();
    if (const fs::path file = findClipFile(name); !file.empty()) return loadCached(file, stem);
    Console::error("AUDIO: clip \"" + name + "\" was not found in the assets or package contents");
    return silent(stem);
}

float AudioClip::length() const {
    // Divides in double and narrows last, because a float cannot hold every frame count above
    // 16777216 exactly.
    return static_cast<float>(static_cast<double>(frames()) / static_cast<double>(sampleRate_));
}

std::size_t AudioClip::frames() const {
    if (streamFrames_ > 0) return streamFrames_;
    return samples_.size() / static_cast<std::size_t>(channels_);
}

unsigned AudioClip::bufferId() const {
    // Streamed and silent clips leave here with 0 before the device is touched; for the others
    // this call may be what opens it.
    if (samples_.empty() || !AudioDevice::open()) return 0;
    if (buffer_ != 0 && bufferDevice_ == AudioDevice::generation()) return buffer_;
    ALuint id = 0;
    // Clears any older error, so the check below speaks for `alGenBuffers` alone.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Console::error("AUDIO: no device buffer for clip \"" + name_ + "\"");
        return 0;
    }
    const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)),
                 sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        // `buffer_` is not set on this path, so the next call tries again.
        alDeleteBuffers(1, &id);
        Console::error("AUDIO: the device refused the samples of clip \"" + name_ + "\"");
        return 0;
    }
    buffer_ = id;
    bufferDevice_ = AudioDevice::generation();
    return buffer_;
}

}  // namespace engine
