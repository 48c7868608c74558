#pragma once
// Everything loaded by name from the assets folder, then the package-contents folder.
//
// A name is a path relative to either folder, with or without its extension
// ("engine/gallery/star" finds engine/gallery/star.svg), or a bare file stem found anywhere below
// them ("star") when only one file has it. Loads are cached by name until unloaded.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;
class Sprite;
class SpriteAtlas;
class Texture;

struct Resources {
    /// A sprite from an SVG or PNG, the whole image, pivot in the centre, 100 px per unit.
    /// Missing or broken: logged as "Resources: ..." with the name, and the placeholder sprite
    /// (a magenta/black checker) is returned, never null.
    static std::shared_ptr<Sprite> loadSprite(std::string_view name);
    /// Drops the cached sprite and its texture (sprites still in use stay valid).
    static void unloadSprite(std::string_view name);
    /// A texture from an SVG or PNG; the placeholder (logged) when missing or broken.
    static std::shared_ptr<Texture> loadTexture(std::string_view name);
    /// A font by name: a .ttf/.otf below the folders, else a system font of that name
    /// ("LiberationSans", "LiberationSans-Bold"); "" is the default font. A missing font is
    /// logged and answered with the default font.
    static std::shared_ptr<Font> loadFont(std::string_view name);
    /// Whether a font of that name exists (below the folders or on the system), without loading
    /// it or logging; for callers that treat a missing font as their own error.
    static bool hasFont(std::string_view name);
    /// A text asset (.json, .txt, ...) as UTF-8; empty when there is none (not logged: callers
    /// decide whether a missing text is an error).
    static std::optional<std::string> loadText(std::string_view name);
    /// A sprite atlas: a JSON file "<name>.atlas.json" naming a texture and its sprites. Null
    /// (logged) when missing or broken.
    static std::shared_ptr<SpriteAtlas> loadAtlas(std::string_view name);

    /// The file a name resolves to with one of `extensions` (".png", ...), or "" when none.
    static std::string findFile(std::string_view name, const std::vector<std::string>& extensions);
    /// Forgets the caches and the file index (after the folders changed; tests).
    static void reset();
};

/// Named sprites cut from one texture.
class SpriteAtlas {
public:
    const std::string& name() const { return name_; }
    /// The sprite of that name, or null.
    std::shared_ptr<Sprite> getSprite(std::string_view spriteName) const;
    std::vector<std::string> spriteNames() const;
    std::size_t spriteCount() const { return sprites_.size(); }

private:
    friend struct Resources;
    std::string name_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
