#pragma once
// Sound data decoded into memory: loaded by name from the assets or package-contents folders.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded PCM samples (16-bit, interleaved) with the name they were loaded by. Shared by every
/// source that plays it; immutable after creation. A file whose samples would take more than
/// `kStreamAboveBytes` (music, long spoken help) is not decoded here: the clip keeps its path,
/// format and length, `isStreamed()` is true and sources play it through an `AudioStream`.
/// A clip that could not be read is silent: it has no samples, length 0 and `isValid()` false,
/// and playing it plays nothing.
class AudioClip {
public:
    /// Float samples in [-1, 1] (clamped).
    AudioClip(std::string name, const std::vector<float>& interleaved, int channels, int sampleRate);
    AudioClip(std::string name, std::vector<std::int16_t> interleaved, int channels, int sampleRate);
    /// A clip streamed from `path`: `frames` sample frames, `channels` 1 or 2 as heard.
    AudioClip(std::string name, std::string path, std::size_t frames, int channels, int sampleRate);
    ~AudioClip();

    /// Decoded sizes above this stream: about 3 s of 44.1 kHz mono. Effects stay whole, so a
    /// one-shot starts without opening a file.
    static constexpr std::size_t kStreamAboveBytes = 256 * 1024;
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
    /// Decodes the file at `path` (or, past `kStreamAboveBytes`, checks that it decodes and
    /// streams it); `name` defaults to the file name without folder and extension. Failures
    /// are logged and answered with a silent clip, never null.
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
    bool isValid() const { return !samples_.empty() || streamFrames_ > 0; }
    /// Played from its file a little at a time; `pcm()` is then empty.
    bool isStreamed() const { return streamFrames_ > 0; }
    /// The file a streamed clip plays from (empty for a decoded one).
    const std::string& path() const { return path_; }
    const std::vector<std::int16_t>& pcm() const { return samples_; }
    /// One sample as a float in [-1, 1]; `index` counts interleaved samples. Decoded clips only.
    float sample(std::size_t index) const { return samples_[index] / 32768.f; }

    /// Backend only: the device buffer holding the samples, made on first use (0: none, and
    /// always for a streamed clip).
    unsigned bufferId() const;

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    std::string path_;
    std::size_t streamFrames_ = 0;
    int channels_ = 1;
    int sampleRate_ = 44100;
    mutable unsigned buffer_ = 0;
    mutable unsigned bufferDevice_ = 0;  // device generation the buffer belongs to
};

}  // namespace engine
