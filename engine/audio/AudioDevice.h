#pragma once
// The audio output: the system's default device, the null device headless, or a loopback
// device whose samples the caller renders (tests measure what a listener would hear).

#include <cstddef>
#include <vector>

namespace engine {

struct AudioDevice {
    /// Opens the output if it is not open yet: headless runs (ALSOFT_DRIVERS=null, or
    /// `setHeadless(true)` before the first use) get the null device, which plays in real time
    /// into nothing. Called by the first source that plays. False (logged once) without audio;
    /// sources then play silently.
    static bool open();
    /// Before the first open: use the null device even when a sound card exists.
    static void setHeadless(bool headless);
    /// Closes whatever is open and opens a loopback device of `sampleRate` Hz, `channels`
    /// (1 or 2) float channels. Nothing plays until `render` pulls samples. False when the
    /// loopback extension is missing.
    static bool openLoopback(int sampleRate = 48000, int channels = 2);
    /// Loopback only: mixes `frames` sample frames of everything that plays and advances the
    /// sources by that much time. Empty when no loopback device is open.
    static std::vector<float> render(std::size_t frames);
    static bool isLoopback();
    static bool isOpen();
    static int sampleRate();
    static int channels();
    /// Releases the device; every source and buffer made on it is forgotten (sources made
    /// afterwards open a new one).
    static void close();
    /// Backend only: changes each time a device is opened, so stale ids are never reused.
    static unsigned generation();
};

}  // namespace engine
