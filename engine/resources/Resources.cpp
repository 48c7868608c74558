/*
 * Turns asset names into files, and files into textures, sprites, fonts, texts and atlases. Except
 * for texts, a load first looks in the caches of one process-wide State; on a miss findFile
 * resolves the name through an index of the assets and contents folders, rebuilt when either path
 * changes. Sprites and atlases get their image from loadTexture, so they share its cache and its
 * placeholder. Cached objects are shared pointers, so forgetting one leaves its current holders
 * unaffected.
 */
#include "engine/resources/Resources.h"

#include <SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

const std::vector<std::string> kImageExtensions = {".svg", ".png"};
const std::vector<std::string> kFontExtensions = {".ttf", ".otf"};
const std::vector<std::string> kTextExtensions = {".json", ".txt", ".bytes", ".csv", ".xml", ""};
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/liberation/";
constexpr const char* kDefaultFont = "LiberationSans-Regular";

struct State {
    std::string indexedAssets, indexedContents;
    bool indexed = false;
    // Relative path without extension -> files, and bare stem -> files, in folder order.
    std::unordered_map<std::string, std::vector<std::string>> byPath, byStem;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
};

State& state() {
    static State s;
    static const ProcessState::Registrar registrar{"Resources", &Resources::reset};
    return s;
}

// Adds the regular files below root under two keys: root/ui/star.svg goes into byPath as "ui/star"
// and into byStem as "star". A missing or empty root adds nothing.
void indexFolder(State& s, const std::string& root) {
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) return;
    // increment overwrites ec, so an error on a single entry only skips that entry, while a failed
    // step ends the walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path rel = fs::relative(it->path(), root, ec);
        if (ec) continue;
        fs::path noExt = rel;
        // Only the last extension goes: cards.atlas.json is keyed "cards.atlas", the name
        // loadAtlas asks for.
        noExt.replace_extension();
        const std::string file = it->path().string();
        s.byPath[noExt.generic_string()].push_back(file);
        s.byStem[rel.stem().string()].push_back(file);
    }
}

// Compares the paths, not what the folders hold: a file added later stays out of the index until
// reset or a path change. Loaded objects stay cached when the index is rebuilt.
void ensureIndex() {
    State& s = state();
    const std::string assets = Paths::assetsPath(), contents = Paths::contentsPath();
    if (s.indexed && s.indexedAssets == assets && s.indexedContents == contents) return;
    s.byPath.clear();
    s.byStem.clear();
    indexFolder(s, assets);
    if (contents != assets) indexFolder(s, contents);
    s.indexedAssets = assets;
    s.indexedContents = contents;
    s.indexed = true;
}

bool hasExtension(const std::string& file, const std::vector<std::string>& extensions) {
    const std::string ext = fs::path(file).extension().string();
    for (const auto& e : extensions)
        if (e == ext) return true;
    return false;
}

// The extension outweighs the folder: from assets/star.png and contents/star.svg, with .svg listed
// first, the contents file is returned.
std::string pick(const std::vector<std::string>& files, const std::vector<std::string>& extensions) {
    // Extensions in preference order, then folder order.
    for (const auto& e : extensions)
        for (const auto& f : files)
            if (fs::path(f).extension().string() == e) return f;
    return "";
}

/// RGBA pixels of a loaded surface (freed); empty with `error` set when it cannot.
Bitmap toBitmap(SDL_Surface* raw, std::string& error) {
    if (!raw) {
        error = IMG_GetError();
        return {};
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, the layout copied into
    // the bitmap below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        error = SDL_GetError();
        return {};
    }
    Bitmap img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while the bitmap's rows
    // are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.rgba.data() + std::size_t(y) * img.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    std::size_t(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!img.valid()) error = "empty image";
    return img;
}

/// Reads an image into RGBA pixels at its own size; empty with `error` set when it cannot.
Bitmap readImage(const std::string& file, std::string& error) {
    return toBitmap(IMG_Load(file.c_str()), error);
}

/// An SVG's own size in pixels from its root element's width and height ("640", "640px");
/// false for other units or none, which are read at the size the SVG reader gives them.
bool svgSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // Only the first 4096 bytes are searched; a root tag that does not close within them counts as
    // having no size.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t open = head.find("<svg");
    const std::size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close == std::string::npos) return false;
    const std::string root = head.substr(open, close - open);
    auto attribute = [&root](const char* name, int& out) {
        for (std::size_t at = root.find(name); at != std::string::npos; at = root.find(name, at + 1)) {
            // A whole attribute name ("width", not "stroke-width").
            if (at == 0 || !std::isspace(static_cast<unsigned char>(root[at - 1]))) continue;
            std::size_t v = at + std::strlen(name);
            if (v + 1 >= root.size() || root[v] != '=' || (root[v + 1] != '"' && root[v + 1] != '\''))
                return false;
            const char quote = root[v + 1];
            const std::size_t end = root.find(quote, v + 2);
            if (end == std::string::npos) return false;
            std::string value = root.substr(v + 2, end - v - 2);
            if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0)
                value.resize(value.size() - 2);
            char* rest = nullptr;
            const double n = std::strtod(value.c_str(), &rest);
            // Text left after the number, as in "100%" or "10mm", is refused. The range test is
            // negated so that NaN fails it as well.
            if (rest == value.c_str() || *rest != '\0' || !(n >= 1 && n <= 16384)) return false;
            // Rounded up, so a fractional size keeps its last partial pixel: "24.5px" gives 25.
            out = static_cast<int>(std::ceil(n));
            return true;
        }
        return false;
    };
    return attribute("width", width) && attribute("height", height);
}

/// An SVG as a scalable texture: its pixels made at the size it is drawn at.
std::shared_ptr<Texture> readScalable(const std::string& file, const std::string& name) {
    int width = 0, height = 0;
    if (!svgSize(file, width, height)) return nullptr;
    auto made = std::make_shared<bool>(false);  // the first image's failure is the loader's to report
    // Captures copies, since the texture may call this after the function has returned. The flag
    // is shared because it is set only after the lambda has been moved away.
    auto rasterise = [file, name, made](int w, int h) {
        std::string error;
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        // The sized SVG loader leaves the stream open, so it is closed here. With no stream,
        // toBitmap reports the error left by the failed open.
        Bitmap img = toBitmap(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr, error);
        if (rw) SDL_RWclose(rw);
        if (!img.valid() && *made)
            Console::error("Resources: image '" + name + "' could not be drawn at " + std::to_string(w) +
                           "x" + std::to_string(h) + " (" + error + ")");
        return img;
    };
    auto texture = Texture::createScalable(width, height, std::move(rasterise), name);
    *made = texture != nullptr;
    return texture;
}

std::shared_ptr<Texture> readTexture(std::string_view name) {
    const std::string file = Resources::findFile(name, kImageExtensions);
    if (file.empty()) {
        Console::error("Resources: image '" + std::string(name) + "' not found; drawing a placeholder");
        return Texture::placeholder(std::string(name));
    }
    // An SVG without a usable size gives null here and falls through to be read once, at a fixed
    // size.
    if (fs::path(file).extension() == ".svg")
        if (auto scalable = readScalable(file, std::string(name))) return scalable;
    std::string error;
    Bitmap img = readImage(file, error);
    if (!img.valid()) {
        Console::error("Resources: image '" + std::string(name) + "' could not be read (" + error +
                       "); drawing a placeholder");
        return Texture::placeholder(std::string(name));
    }
    return Texture::create(std::move(img), std::string(name));
}

}  // namespace

// Tries an absolute path, then the name with its extension in assets and contents, then a relative
// path without extension, then a bare stem. The first hit wins, so a file directly in a folder
// beats a stem match deeper down. An empty name gives "".
std::string Resources::findFile(std::string_view name, const std::vector<std::string>& extensions) {
    if (name.empty()) return "";
    const std::string n(name);
    std::error_code ec;
    if (fs::path(n).is_absolute()) return fs::is_regular_file(n, ec) ? n : "";
    ensureIndex();
    State& s = state();
    // A name given with its extension.
    for (const std::string& root : {s.indexedAssets, s.indexedContents}) {
        // An empty root would make the path relative to the working directory.
        if (root.empty()) continue;
        const fs::path p = fs::path(root) / n;
        // A dot in the name need not start a wanted extension: "cards.atlas" looked up with
        // {".json"} fails here and is found through the index instead.
        if (p.has_extension() && hasExtension(p.string(), extensions) && fs::is_regular_file(p, ec))
            return p.string();
    }
    if (auto it = s.byPath.find(n); it != s.byPath.end())
        if (std::string f = pick(it->second, extensions); !f.empty()) return f;
    // Stems contain no slash, so a name with a folder cannot match one. If several files share the
    // stem, pick decides among them.
    if (n.find('/') == std::string::npos)
        if (auto it = s.byStem.find(n); it != s.byStem.end())
            if (std::string f = pick(it->second, extensions); !f.empty()) return f;
    return "";
}

// The placeholder is cached like a real image, so a missing one is logged once and not looked for
// again until unloadSprite or reset.
std::shared_ptr<Texture> Resources::loadTexture(std::string_view name) {
    State& s = state();
    if (auto it = s.textures.find(name); it != s.textures.end()) return it->second;
    auto t = readTexture(name);
    s.textures.emplace(std::string(name), t);
    return t;
}

std::shared_ptr<Sprite> Resources::loadSprite(std::string_view name) {
    State& s = state();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    auto sprite = Sprite::create(loadTexture(name), std::string(name));
    s.sprites.emplace(std::string(name), sprite);
    return sprite;
}

// The texture goes even if it was loaded on its own or by an atlas under this name; the next load
// reads the file again.
void Resources::unloadSprite(std::string_view name) {
    State& s = state();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) s.sprites.erase(it);
    if (auto it = s.textures.find(name); it != s.textures.end()) s.textures.erase(it);
}

namespace {
// Fonts below the folders win over system ones. For "LiberationSans" the system folder is tried
// with LiberationSans.ttf, then LiberationSans-Regular.ttf.
std::string fontFile(const std::string& key) {
    std::string file = Resources::findFile(key, kFontExtensions);
    std::error_code ec;
    if (file.empty()) {
        for (const std::string& candidate :
             {std::string(kSystemFontDir) + key + ".ttf", std::string(kSystemFontDir) + key + "-Regular.ttf"})
            if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return file;
}
}  // namespace

// Checks only that a file is found: a font that exists but cannot be read still gives true, and
// loadFont then falls back.
bool Resources::hasFont(std::string_view name) {
    return !fontFile(name.empty() ? kDefaultFont : std::string(name)).empty();
}

std::shared_ptr<Font> Resources::loadFont(std::string_view name) {
    State& s = state();
    const std::string key = name.empty() ? kDefaultFont : std::string(name);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;

    const std::string file = fontFile(key);
    std::shared_ptr<Font> font;
    if (!file.empty()) font = std::make_shared<Font>(key, file);
    if (!font || !font->valid()) {
        // The default font has no fallback of its own; this branch ends the recursion that
        // loadFont("") below starts.
        if (key == kDefaultFont) {
            Console::error("Resources: the default font '" + key + "' could not be loaded; text stays blank");
            font = font ? font : std::make_shared<Font>(key, "");
        } else {
            Console::error("Resources: font '" + key + "' " +
                           (file.empty() ? "not found" : "could not be read") + "; using " + kDefaultFont);
            font = loadFont("");
        }
    }
    // The fallback is stored under the requested name too, so a missing font is reported once and
    // later calls return at once.
    s.fonts.emplace(key, font);
    return font;
}

// Read from disk on each call. An empty file gives an empty string, unlike the nullopt for a
// missing or unopenable one.
std::optional<std::string> Resources::loadText(std::string_view name) {
    const std::string file = findFile(name, kTextExtensions);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Broken JSON, a missing required key or a wrong type throws before the atlas reaches the cache,
// so a half-filled one is never kept. After a failure the next call tries, and logs, again.
std::shared_ptr<SpriteAtlas> Resources::loadAtlas(std::string_view name) {
    State& s = state();
    if (auto it = s.atlases.find(name); it != s.atlases.end()) return it->second;
    const std::string atlasName(name);
    const std::string file = findFile(atlasName + ".atlas", {".json"});
    if (file.empty()) {
        Console::error("Resources: sprite atlas '" + atlasName + "' not found");
        return nullptr;
    }
    try {
        std::ifstream in(file);
        const nlohmann::json j = nlohmann::json::parse(in);
        // A missing image does not fail the atlas: its sprites are then cut from the placeholder.
        auto texture = loadTexture(j.at("texture").get<std::string>());
        const float ppu = j.value("pixelsPerUnit", 100.f);
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name_ = atlasName;
        for (const auto& e : j.at("sprites")) {
            const auto& r = e.at("rect");
            const Rect rect{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                            r.at(3).get<float>()};
            Vec2 pivot{0.5f, 0.5f};
            // The key is checked first because operator[] on a const json must not be given a
            // missing one.
            if (e.contains("pivot")) pivot = {e["pivot"].at(0).get<float>(), e["pivot"].at(1).get<float>()};
            atlas->sprites_.push_back(
                Sprite::create(texture, rect, pivot, ppu, e.at("name").get<std::string>()));
        }
        s.atlases.emplace(atlasName, atlas);
        return atlas;
    } catch (const std::exception& e) {
        Console::error("Resources: sprite atlas '" + atlasName + "' is broken: " + e.what());
        return nullptr;
    }
}

// Replacing the whole State also clears indexed, so the next lookup by relative name walks the
// folders again.
void Resources::reset() {
    State& s = state();
    s = State{};
}

// Searches in the order of the JSON file; of sprites with the same name, the first is returned.
std::shared_ptr<Sprite> SpriteAtlas::getSprite(std::string_view spriteName) const {
    for (const auto& sp : sprites_)
        if (sp->name() == spriteName) return sp;
    return nullptr;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> out;
    for (const auto& sp : sprites_) out.push_back(sp->name());
    return out;
}

}  // namespace engine
