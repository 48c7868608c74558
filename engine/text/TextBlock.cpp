/*
 * Lays out text in a pixel box, turns it into white textures and draws them tinted onto a quad.
 * update() does nothing when the settings are unchanged; otherwise it stores them, runs layout()
 * to place runs of text and then rasterize() to paint those runs. Positions are in box pixels with
 * y downwards, shared by runs, link rectangles and image, and draw() maps them onto the box's
 * corners. linkAt() answers from the rectangles layout() recorded, so it needs no texture.
 * bestFit() reuses layout() alone on a separate block.
 */
#include "engine/text/TextBlock.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderComponent.h"
#include "engine/render/SdlDraw.h"

namespace engine {

namespace {

// A stretch of characters of one kind under one link; link indexes the list filled by tokenize(),
// or is -1 for plain text.
struct Piece {
    enum Kind { Word, Space, Newline } kind;
    std::string text;
    int link = -1;
};

/// Splits text into words, spaces and line breaks, reading <link=ID> tags when asked.
std::vector<Piece> tokenize(const std::string& text, bool rich, std::vector<TextLink>& links) {
    std::vector<Piece> out;
    int link = -1;
    auto push = [&](Piece::Kind kind, char c) {
        if (kind == Piece::Newline) {
            out.push_back({Piece::Newline, "", -1});
            return;
        }
        // A byte joins the previous piece while kind and link agree. Multi-byte UTF-8 letters stay
        // whole because none of their bytes equals an ASCII separator.
        if (!out.empty() && out.back().kind == kind && out.back().link == link)
            out.back().text += c;
        else
            out.push_back({kind, std::string(1, c), link});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // For "Vezi <link=site>pagina</link>!" the pieces are Vezi, a space, pagina with link 0,
        // and ! without a link. Other tags, and an opening tag that is not closed by a bracket,
        // stay in the text as ordinary characters.
        if (rich && c == '<') {
            if (text.compare(i, 6, "<link=") == 0) {
                const std::size_t end = text.find('>', i);
                if (end != std::string::npos) {
                    std::string id = text.substr(i + 6, end - i - 6);
                    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') &&
                        id.back() == id.front())
                        id = id.substr(1, id.size() - 2);
                    links.push_back({id, {}});
                    link = static_cast<int>(links.size()) - 1;
                    // The loop's own increment then steps past the bracket; the closing tag below
                    // skips 6 of its 7 characters for the same reason.
                    i = end;
                    continue;
                }
            } else if (text.compare(i, 7, "</link>") == 0) {
                link = -1;
                i += 6;
                continue;
            }
        }
        if (c == '\n')
            push(Piece::Newline, c);
        else if (c == ' ' || c == '\t')
            push(Piece::Space, ' ');
        else if (c != '\r')
            push(Piece::Word, c);
    }
    return out;
}

float measure(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

/// White glyphs over the image, "over" compositing of the alpha.
void blendGlyphs(Bitmap& img, SDL_Surface* glyphs, int ox, int oy) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= img.height) continue;
        const Uint8* src = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const int tx = ox + x;
            if (tx < 0 || tx >= img.width) continue;
            const float sa = src[x * 4 + 3] / 255.f;
            if (sa <= 0) continue;
            std::uint8_t* d = &img.rgba[(std::size_t(ty) * img.width + tx) * 4];
            const float da = d[3] / 255.f;
            // Overlapping glyph edges build up coverage: two pixels at half alpha give 0.75,
            // stored as 191.
            const float a = sa + da * (1 - sa);
            d[0] = d[1] = d[2] = 255;
            d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

void TextBlock::update(const TextSettings& settings) {
    if (valid_ && settings == settings_) return;
    settings_ = settings;
    valid_ = true;
    layout();
    rasterize();
}

void TextBlock::layout() {
    runs_.clear();
    links_.clear();
    lines_ = 0;
    fits_ = true;
    textRect_ = {};
    auto* face = settings_.font ? static_cast<TTF_Font*>(settings_.font->face(settings_.pixelSize)) : nullptr;
    if (!face) {
        lineHeight_ = static_cast<float>(settings_.pixelSize);
        return;
    }
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(face));
    const float ascent = static_cast<float>(TTF_FontAscent(face));
    const float boxW = settings_.boxWidth, boxH = settings_.boxHeight;
    const std::vector<Piece> pieces = tokenize(settings_.text, settings_.richText, links_);

    // Break into lines of pieces.
    struct Line {
        std::vector<Run> runs;
        float width = 0;
        bool endsParagraph = false;
    };
    std::vector<Line> lines(1);
    float x = 0;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Newline) {
            lines.back().endsParagraph = true;
            lines.emplace_back();
            x = 0;
            continue;
        }
        const float w = measure(face, p.text);
        if (p.kind == Piece::Space) {
            if (lines.back().runs.empty() && lines.size() > 1 && !lines[lines.size() - 2].endsParagraph)
                continue;
            lines.back().runs.push_back({p.text, x, 0, w, p.link});
            x += w;
            continue;
        }
        // The half pixel of slack keeps a line that just fills the box from wrapping. An empty
        // line is not wrapped again: a word wider than the box stays on it and marks the text as
        // not fitting.
        if (settings_.wordWrap && x + w > boxW + 0.5f && !lines.back().runs.empty()) {
            // Trailing spaces do not count at a wrap.
            auto& prev = lines.back().runs;
            while (!prev.empty() && prev.back().text.find_first_not_of(' ') == std::string::npos)
                prev.pop_back();
            lines.emplace_back();
            x = 0;
        }
        if (w > boxW + 0.5f) fits_ = false;
        lines.back().runs.push_back({p.text, x, 0, w, p.link});
        x += w;
    }
    lines.back().endsParagraph = true;
    for (Line& l : lines) {
        // Trailing spaces would push centred and right-aligned text to the left and soak up
        // justification.
        while (!l.runs.empty() && l.runs.back().text.find_first_not_of(' ') == std::string::npos)
            l.runs.pop_back();
        l.width = l.runs.empty() ? 0 : l.runs.back().x + l.runs.back().width;
    }

    lines_ = static_cast<int>(lines.size());
    const float total = lineHeight_ * lines_;
    if (total > boxH + 0.5f) fits_ = false;
    float top = 0;
    switch (verticalAlignment(settings_.alignment)) {
        case VerticalAlignment::Top:
            top = 0;
            break;
        case VerticalAlignment::Middle:
        case VerticalAlignment::Midline:
            // For a box 100 high and two lines of 30, top is 20; text taller than the box gives a
            // negative top and spills equally above and below.
            top = (boxH - total) / 2;
            break;
        case VerticalAlignment::Bottom:
            top = boxH - total;
            break;
        case VerticalAlignment::Baseline:
            // Puts the first baseline at mid-height: with a box of 100 and an ascent of 30, top is
            // 20 and the baseline lands at 50.
            top = boxH / 2 - ascent;
            break;
        case VerticalAlignment::Capline:
            // Takes capitals as 0.7 of the pixel size tall, so the first line's capitals begin at
            // mid-height.
            top = boxH / 2 + settings_.pixelSize * 0.7f - ascent;
            break;
    }

    const HorizontalAlignment h = horizontalAlignment(settings_.alignment);
    float minX = boxW, maxX = 0;
    for (int li = 0; li < lines_; ++li) {
        Line& l = lines[li];
        const float lineTop = top + li * lineHeight_;
        float offset = 0, perSpace = 0;
        int spaces = 0;
        for (const Run& r : l.runs)
            if (r.text.find_first_not_of(' ') == std::string::npos) ++spaces;
        // Flush stretches the last line of a paragraph as well, which Justified does not.
        const bool justify =
            (h == HorizontalAlignment::Justified && !l.endsParagraph) || h == HorizontalAlignment::Flush;
        // Shares the free width among the space runs: a 270 line in a box of 300 with three of
        // them gives 10 each, and extra shifts the following words by 10, 20 and 30.
        if (justify && spaces > 0 && l.width < boxW)
            perSpace = (boxW - l.width) / spaces;
        else if (h == HorizontalAlignment::Center || h == HorizontalAlignment::Geometry)
            offset = (boxW - l.width) / 2;
        else if (h == HorizontalAlignment::Right)
            offset = boxW - l.width;
        float extra = 0;
        for (Run& r : l.runs) {
            const bool isSpace = r.text.find_first_not_of(' ') == std::string::npos;
            r.x += offset + extra;
            r.top = lineTop;
            if (isSpace) {
                r.width += perSpace;
                extra += perSpace;
            }
            // Space runs inside a link get a rectangle as well, so a press between its words
            // counts, and a link broken over several lines has rectangles on each of them.
            if (r.link >= 0) links_[r.link].rects.push_back({r.x, r.top, r.width, lineHeight_});
            if (!isSpace) {
                minX = std::min(minX, r.x);
                maxX = std::max(maxX, r.x + r.width);
            }
            runs_.push_back(std::move(r));
        }
    }
    if (maxX > minX)
        textRect_ = {minX, top, maxX - minX, total};
    else
        textRect_ = {0, top, 0, total};
}

void TextBlock::rasterize() {
    fill_.reset();
    outline_.reset();
    // Fetched again, not kept from layout(), since the Font may close a face on a later face()
    // call.
    auto* face = settings_.font ? static_cast<TTF_Font*>(settings_.font->face(settings_.pixelSize)) : nullptr;
    if (!face || runs_.empty()) return;
    const int pad = settings_.outlinePixels + 1;
    // Only the text's own extent: the transparent rest of the box would cost a blend per pixel.
    const float x0 = std::floor(textRect_.x) - pad, y0 = std::floor(textRect_.y) - pad;
    const float x1 = textRect_.x + textRect_.w + pad, y1 = textRect_.y + textRect_.h + pad;
    const int w = static_cast<int>(std::ceil(x1 - x0)), h = static_cast<int>(std::ceil(y1 - y0));
    // The product is taken in size_t to avoid int overflow; an image above this many pixels is not
    // made, and draw() then shows nothing.
    if (w <= 0 || h <= 0 || std::size_t(w) * h > 64u * 1024 * 1024) return;
    imageOrigin_ = {x0, y0};
    const SDL_Color white{255, 255, 255, 255};

    Bitmap fill(w, h);
    for (const Run& r : runs_) {
        if (r.text.find_first_not_of(' ') == std::string::npos) continue;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, r.text.c_str(), white)) {
            blendGlyphs(fill, s, static_cast<int>(std::lround(r.x - x0)),
                        static_cast<int>(std::lround(r.top - y0)));
            SDL_FreeSurface(s);
        }
    }
    fill_ = Texture::create(std::move(fill), "text");
    if (settings_.outlinePixels > 0) {
        const int o = settings_.outlinePixels;
        Bitmap outline(w, h);
        TTF_SetFontOutline(face, o);
        for (const Run& r : runs_) {
            if (r.text.find_first_not_of(' ') == std::string::npos) continue;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, r.text.c_str(), white)) {
                // The font library grows an outlined glyph image by o on each side, so it starts o
                // earlier to stay centred on the fill.
                blendGlyphs(outline, s, static_cast<int>(std::lround(r.x - x0)) - o,
                            static_cast<int>(std::lround(r.top - y0)) - o);
                SDL_FreeSurface(s);
            }
        }
        // The face is cached and shared through the Font, so a leftover outline would thicken text
        // rendered later.
        TTF_SetFontOutline(face, 0);
        outline_ = Texture::create(std::move(outline), "text outline");
    }
}

// The point is in box pixels; the first matching rectangle wins, and an empty string means no
// link.
std::string TextBlock::linkAt(Vec2 p) const {
    for (const TextLink& l : links_)
        for (const Rect& r : l.rects)
            if (r.contains(p)) return l.id;
    return "";
}

Rect TextBlock::imageRect() const {
    if (!fill_) return {};
    return {imageOrigin_.x, imageOrigin_.y, float(fill_->width()), float(fill_->height())};
}

void TextBlock::draw(DrawContext& context, const Vec2 box[4], Color color, Color outlineColor) {
    auto* r = static_cast<SDL_Renderer*>(context.nativeRenderer());
    if (!r || !fill_) return;
    // Map the image rectangle (box pixels) onto the box's corners.
    const float bw = std::max(settings_.boxWidth, 1.f), bh = std::max(settings_.boxHeight, 1.f);
    const Vec2 ex = (box[1] - box[0]) / bw;  // one box pixel along x
    const Vec2 ey = (box[0] - box[3]) / bh;  // one box pixel downwards
    // box[3] is the top-left corner, where box pixel (0, 0) lands.
    auto at = [&](float x, float y) { return box[3] + ex * x + ey * y; };
    const float x0 = imageOrigin_.x, y0 = imageOrigin_.y;
    const float x1 = x0 + fill_->width(), y1 = y0 + fill_->height();
    const Vec2 corners[4] = {at(x0, y1), at(x1, y1), at(x1, y0), at(x0, y0)};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Drawn first so the fill covers its inner part, and scaled by the text's alpha so both fade
    // together.
    if (outline_ && outlineColor.a > 0) {
        Color oc = outlineColor;
        oc.a *= color.a;
        if (auto* t = static_cast<SDL_Texture*>(outline_->nativeTexture(r)))
            sdl::texturedQuad(r, t, corners, uv, oc);
    }
    if (auto* t = static_cast<SDL_Texture*>(fill_->nativeTexture(r)))
        sdl::texturedQuad(r, t, corners, uv, color);
}

int TextBlock::bestFit(TextSettings s, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    TextBlock probe;
    int lo = minSize, hi = maxSize, best = minSize;
    // Binary search, which assumes that a size fits whenever a larger one does. From 10 to 80 it
    // tries 45 first, then 63 or 27. If nothing fits, minSize is returned.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        s.pixelSize = mid;
        probe.settings_ = s;
        probe.layout();
        if (probe.fits()) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace engine
