#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Console.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Console::error(std::string("Font: cannot start the font engine: ") + TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

Font::Font(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {
    valid_ = ensureTtf() && std::ifstream(path_).good() && face(16) != nullptr;
}

Font::~Font() {
    // The font engine may already be shut down at exit; closing then would touch freed state.
    if (!TTF_WasInit()) return;
    for (auto& [size, f] : faces_) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

void* Font::face(int pixelSize) const {
    if (path_.empty() || !ensureTtf()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    if (auto it = faces_.find(pixelSize); it != faces_.end()) return it->second;
    // Text scaled by a tween asks for a new size every frame; keep the open faces bounded.
    constexpr std::size_t kMaxFaces = 24;
    if (faces_.size() >= kMaxFaces) {
        for (auto& [size, f] : faces_) TTF_CloseFont(static_cast<TTF_Font*>(f));
        faces_.clear();
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    faces_[pixelSize] = f;
    return f;
}

std::shared_ptr<Font> Font::defaultFont() {
    return Resources::loadFont("");
}

}  // namespace engine
