#pragma once
// A font face loaded by name, opened at each pixel size on first use.

#include <map>
#include <memory>
#include <string>

namespace engine {

class Font {
public:
    /// Opens the TrueType/OpenType file at `path`; a font whose file cannot be read is invalid
    /// and draws nothing. Use Resources::loadFont for fonts by name.
    Font(std::string name, std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool valid() const { return valid_; }

    /// Engine only: the backend face (TTF_Font*) at `pixelSize` (clamped to 1..1000), or null.
    /// Valid until the next call (faces of unused sizes are closed to bound memory).
    void* face(int pixelSize) const;

    /// The font used when none is named or a named one is missing (Liberation Sans).
    static std::shared_ptr<Font> defaultFont();

private:
    std::string name_;
    std::string path_;
    bool valid_ = false;
    mutable std::map<int, void*> faces_;
};

}  // namespace engine
