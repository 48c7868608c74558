// Smooth scaling of 4-byte pixels on the CPU: against a plain bilinear reference in floating
// point, edges held, and a picture changed in some rows made again in those rows only.

#include "engine/render/Stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using engine::PictureStretcher;

namespace {

// A row takes pitch bytes: w * 4 of pixels, then the padding, which belongs to no pixel. Rows must
// therefore be reached through pitch, never through w * 4. All bytes start at zero.
struct Picture {
    int w = 0, h = 0, pitch = 0;
    std::vector<std::uint8_t> bytes;
    Picture(int width, int height, int padding = 0) : w(width), h(height), pitch(width * 4 + padding) {
        bytes.assign(static_cast<std::size_t>(pitch) * h, 0);
    }
    std::uint8_t* row(int y) { return bytes.data() + static_cast<std::size_t>(y) * pitch; }
    std::uint8_t at(int x, int y, int c) const {
        return bytes[static_cast<std::size_t>(y) * pitch + x * 4 + c];
    }
};

// Fills the padding with random bytes as well, so a scaler that took them for pixels would miss
// the reference. The same seed gives the same picture on every run.
Picture noise(int w, int h, unsigned seed, int padding = 0) {
    Picture p(w, h, padding);
    std::mt19937 random(seed);
    for (auto& b : p.bytes) b = static_cast<std::uint8_t>(random());
    return p;
}

// Pixel centres onto pixel centres, the edge pixels held beyond their centres.
double reference(const Picture& src, int dstW, int dstH, int x, int y, int c) {
    // For 12 pixels to 16, i = 1 gives 1.5 * 12 / 16 - 0.5 = 0.625, between pixels 0 and 1. i = 0
    // gives -0.125 and i = 15 gives 11.125, which the clamp holds at 0 and 11.
    auto coordinate = [](int i, int from, int to) {
        return std::clamp((i + 0.5) * from / to - 0.5, 0.0, static_cast<double>(from - 1));
    };
    const double sx = coordinate(x, src.w, dstW), sy = coordinate(y, src.h, dstH);
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    // At the last pixel there is no right or lower neighbour, so the pixel stands in for it. The
    // clamp has made the fraction 0 there, and the result is the pixel itself.
    const int x1 = std::min(x0 + 1, src.w - 1), y1 = std::min(y0 + 1, src.h - 1);
    const double fx = sx - x0, fy = sy - y0;
    const double top = src.at(x0, y0, c) * (1 - fx) + src.at(x1, y0, c) * fx;
    const double bottom = src.at(x0, y1, c) * (1 - fx) + src.at(x1, y1, c) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The 12 bytes of padding make the output pitch differ from w * 4. The stretcher is the caller's,
// so the same one can go on to remake single rows.
Picture stretched(PictureStretcher& s, const Picture& src, int w, int h) {
    Picture out(w, h, 12);
    s.stretch(src.bytes.data(), src.w, src.h, src.pitch, out.bytes.data(), w, h, out.pitch);
    return out;
}

struct SizeCase {
    const char* what;
    int srcW, srcH, dstW, dstH;
};
// The test of remade rows picks entries 0 and 3 by index, so a change of order changes what it
// covers.
const SizeCase kSizes[] = {
    {"a movie to the window, 3 to 4", 12, 9, 16, 12},
    {"doubled", 5, 4, 10, 8},
    {"odd sizes (the last pixels of a row one at a time)", 33, 5, 67, 9},
    {"shrunk", 20, 16, 7, 5},
    {"the same size", 9, 7, 9, 7},
    {"one pixel", 1, 1, 4, 3},
    {"one row", 6, 1, 13, 4},
    {"one column", 1, 6, 5, 11},
};

TEST(StretchTest, MatchesBilinearScalingWithinRounding) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.what);
        const Picture src = noise(c.srcW, c.srcH, 7, 8);
        PictureStretcher s;
        const Picture out = stretched(s, src, c.dstW, c.dstH);
        double worst = 0;
        for (int y = 0; y < c.dstH; ++y)
            for (int x = 0; x < c.dstW; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    worst = std::max(worst,
                                     std::abs(out.at(x, y, ch) - reference(src, c.dstW, c.dstH, x, y, ch)));
        // Weights are in 64ths of a pixel, and each of the two passes rounds.
        EXPECT_LE(worst, 3.0);
        // At equal sizes the rounding allowance is not enough: each byte must come through
        // unchanged. Here x counts bytes, so x / 4 is the pixel and x % 4 the channel, and the
        // padding is left out.
        if (c.srcW == c.dstW && c.srcH == c.dstH) {
            for (int y = 0; y < c.dstH; ++y)
                for (int x = 0; x < c.dstW * 4; ++x)
                    ASSERT_EQ(out.at(x / 4, y, x % 4), src.at(x / 4, y, x % 4));
        }
    }
}

// Blending equal pixels must give exactly that pixel, so no tolerance is allowed here. Weights
// that did not add up to a whole would shift the values, the edges included.
TEST(StretchTest, AFlatPictureStaysFlatToItsEdges) {
    Picture src(12, 9);
    for (int i = 0; i < 12 * 9; ++i) {
        const std::uint8_t colour[4] = {0xfe, 0x80, 0x01, 0xff};
        std::copy(colour, colour + 4, src.bytes.begin() + i * 4);
    }
    PictureStretcher s;
    const Picture out = stretched(s, src, 37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            ASSERT_EQ(out.at(x, y, 0), 0xfe) << x << "," << y;
            ASSERT_EQ(out.at(x, y, 1), 0x80);
            ASSERT_EQ(out.at(x, y, 2), 0x01);
            ASSERT_EQ(out.at(x, y, 3), 0xff);
        }
}

// A movie frame that changed in a band of rows: the rows made from that band, made again over
// the previous picture, give exactly the whole new picture.
TEST(StretchTest, RowsMadeAgainFromChangedRowsGiveTheWholePicture) {
    // Both rows are inclusive, unlike the output range that rowsMadeFrom answers with.
    struct Band {
        const char* what;
        int first, last;
    };
    const Band bands[] = {
        {"the top row", 0, 0}, {"a band inside", 3, 5}, {"the bottom rows", 7, 8}, {"all", 0, 8}};
    for (const SizeCase& size : {kSizes[0], kSizes[3]}) {
        for (const Band& band : bands) {
            SCOPED_TRACE(std::string(size.what) + ", " + band.what);
            Picture before = noise(size.srcW, size.srcH, 1);
            Picture after = before;
            std::mt19937 random(2);
            // Only the band differs between the two pictures. The min keeps the writes inside a
            // source with fewer rows than the band names.
            for (int y = band.first; y <= std::min(band.last, size.srcH - 1); ++y)
                for (int i = 0; i < size.srcW * 4; ++i) after.row(y)[i] = static_cast<std::uint8_t>(random());
            PictureStretcher s;
            Picture out = stretched(s, before, size.dstW, size.dstH);
            int from = 0, to = 0;
            // The range is half open, and out.row(from) is passed as the first row to write.
            // Shrinking 16 rows to 5 puts the centres at 1.1, 4.3, 7.5, 10.7 and 13.9, so source
            // row 0 feeds none of them.
            s.rowsMadeFrom(size.srcW, size.srcH, size.dstW, size.dstH, band.first, band.last, from, to);
            // Shrunk, a row may take part in no output row at all.
            if (from < to)
                s.stretchRows(after.bytes.data(), after.w, after.h, after.pitch, out.row(from), size.dstW,
                              size.dstH, out.pitch, from, to);
            // A second stretcher makes the expected picture, so nothing the first one may keep
            // between calls can affect it.
            PictureStretcher fresh;
            const Picture whole = stretched(fresh, after, size.dstW, size.dstH);
            for (int y = 0; y < size.dstH; ++y)
                ASSERT_TRUE(
                    std::equal(out.row(y), out.row(y) + size.dstW * 4, const_cast<Picture&>(whole).row(y)))
                    << "row " << y << " of " << size.dstH << ", made again: " << from << " to " << to;
        }
    }
}

}  // namespace
