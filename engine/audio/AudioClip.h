#pragma once
// Sound data decoded into memory: loaded by name from the assets or package-contents folders.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded PCM samples (16-bit, interleaved) with the name they were loaded by. Shared by every
/// source that plays it; immutable after creation. 16 bits halve the memory of long songs, and
/// the device keeps its copy in the same form. A clip that could not be read is
/// silent: it has no samples, length 0 and `isValid()` false, and playing it plays nothing.
class AudioClip {
public:
    /// Float samples in [-1, 1] (clamped).
    AudioClip(std::string name, const std::vector<float>& interleaved, int channels, int sampleRate);
    AudioClip(std::string name, std::vector<std::int16_t> interleaved, int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Loads `name` from the assets folder, then from the package-contents folder. The name may
    /// carry its extension ("Sounds/click.wav") or not ("Sounds/click": .wav, .ogg, .flac,
    /// .mp3 are tried in that order). While a clip loaded this way is held, loading the same
    /// name again returns it. A missing or unreadable file is logged as "AUDIO: ..." with its
    /// name and answered with a silent clip, never null.
    static std::shared_ptr<AudioClip> load(const std::string& name);
    /// Whether `load` would find a file for `name` (nothing is read or logged).
    static bool exists(const std::string& name);
    /// Decodes the file at `path`; `name` defaults to the file name without folder and extension.
    /// Failures are logged and answered with a silent clip, never null.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path, std::string name = "");
    /// A clip over samples made in memory (tests, generated tones). Channels 1 or 2.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int sampleRate);
    /// A silent clip named `name` (length 0).
    static std::shared_ptr<AudioClip> silent(std::string name);

    /// The asset name it was loaded by (without extension).
    const std::string& name() const { return name_; }
    /// Length in seconds.
    float length() const;
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Sample frames (one sample per channel each).
    std::size_t frames() const;
    /// False for a clip that could not be read.
    bool isValid() const { return !samples_.empty(); }
    const std::vector<std::int16_t>& pcm() const { return samples_; }
    /// One sample as a float in [-1, 1]; `index` counts interleaved samples.
    float sample(std::size_t index) const { return samples_[index] / 32768.f; }

    /// Backend only: the device buffer holding the samples, made on first use (0: none).
    unsigned bufferId() const;

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    mutable unsigned buffer_ = 0;
    mutable unsigned bufferDevice_ = 0;  // device generation the buffer belongs to
};

}  // namespace engine
