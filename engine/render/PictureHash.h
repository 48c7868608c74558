#pragma once
// A fingerprint of what a frame shows, so a frame that would look like the last one is not drawn
// and presented again.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

/// Collects everything a frame's picture depends on. What cannot be described (something that
/// changes on its own every frame) is reported with `changing()`, which makes the frame be drawn.
class PictureHash {
public:
    /// Any plain value: numbers, flags, enums, pointers, small structs of them.
    template <class T>
    requires std::is_trivially_copyable_v<T> PictureHash& add(const T& value) {
        bytes(&value, sizeof value);
        return *this;
    }
    PictureHash& add(std::string_view text) {
        add(text.size());
        bytes(text.data(), text.size());
        return *this;
    }
    PictureHash& add(const char* text) { return add(std::string_view(text)); }
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;  // FNV-1a
    }
    /// The picture changes every frame whatever the values: it is drawn each time.
    void changing() { changing_ = true; }

    std::uint64_t value() const { return value_; }
    bool isChanging() const { return changing_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
    bool changing_ = false;
};

}  // namespace engine
