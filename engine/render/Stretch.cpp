/*
 * Scales pictures of 4-byte pixels in two passes, across and then down. prepare turns the sizes
 * into tables of taps, one per output column and one per output row; stretchRows walks the output
 * rows, has scaleRow make the source rows a tap names, and blends the two with blendRows. The
 * SSSE3, SSE2 and plain loops round alike, and each carries on where the faster one stopped.
 * Tables and row buffers are members that calls overwrite, so one stretcher must not serve two
 * threads at once.
 */
#include "engine/render/Stretch.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace engine {

namespace {

// Weights are in 64ths: enough for a movie (a quarter pixel is exact), and what lets the byte
// products of SSSE3 blend a pair of bytes in one step.
constexpr unsigned kOne = 64, kShift = 6, kHalf = 32;

// a + (b - a) * weight / 64 for each byte, rounded.
inline std::uint8_t blend(std::uint8_t a, std::uint8_t b, unsigned weight) {
    // With a = 10, b = 20 and weight 16 this is (480 + 320 + 32) >> 6 = 13, the rounded 12.5.
    // Weight 64 gives b exactly, and two bytes of 255 still give 255, so the cast loses nothing.
    return static_cast<std::uint8_t>((a * (kOne - weight) + b * weight + kHalf) >> kShift);
}

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
// Needs the target attribute and CPU builtins of GCC and Clang. Elsewhere the name stays
// undefined, which #if reads as 0.
#define KAVO_STRETCH_SSSE3 1
bool hasSsse3() {
    // Asked at run time because the build may only promise SSE2; the static keeps the answer after
    // the first call.
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3") != 0);
    return has;
}

// The rows' bytes interleaved in pairs (a, b), each pair times (64 - weight, weight) at once.
__attribute__((target("ssse3"))) std::size_t blendRowsSsse3(const std::uint8_t* a, const std::uint8_t* b,
                                                            unsigned weight, std::uint8_t* out,
                                                            std::size_t bytes) {
    // The low byte weighs a and the high byte b, matching the interleaved order: weight 16 gives
    // 0x1030, that is 48 and 16. _mm_maddubs_epi16 reads these as signed bytes, so they must stay
    // below 128, and its sums reach at most 255 * 64 = 16320, far from saturating.
    const __m128i weights = _mm_set1_epi16(static_cast<short>((weight << 8) | (kOne - weight)));
    const __m128i half = _mm_set1_epi16(kHalf);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_maddubs_epi16(_mm_unpacklo_epi8(va, vb), weights);
        __m128i hi = _mm_maddubs_epi16(_mm_unpackhi_epi8(va, vb), weights);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), kShift);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), kShift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    // The count made is a multiple of 16; the caller finishes the rest, so no load or store here
    // runs past the row.
    return i;
}
#endif

// Blends two rows of `bytes` bytes into `out`.
void blendRows(const std::uint8_t* a, const std::uint8_t* b, unsigned weight, std::uint8_t* out,
               std::size_t bytes) {
    // With all the weight on a, b is not read and a plain copy does.
    if (weight == 0) {
        std::memcpy(out, a, bytes);
        return;
    }
    // One index runs through all the loops. For 100 bytes the 16-byte steps make 96 and the last
    // loop makes 4; once the SSSE3 loop has run, the SSE2 one finds too little left and does
    // nothing.
    std::size_t i = 0;
#if KAVO_STRETCH_SSSE3
    if (hasSsse3()) i = blendRowsSsse3(a, b, weight, out, bytes);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(static_cast<short>(kOne - weight));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi16(kHalf);
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // Bytes are widened to 16 bits first, where a product of at most 255 * 64 fits.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), kShift);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), kShift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i) out[i] = blend(a[i], b[i], weight);
}

}  // namespace

// Finds for each output pixel the pair of source pixels around its centre and the weight of the
// second. Scaling 2 pixels to 4 gives centres -16, 16, 48 and 80 in 64ths; the first is clamped to
// 0 and the last held at the edge, so every tap has index 0 and the weights are 0, 16, 48 and 64.
void PictureStretcher::makeTaps(std::vector<Tap>& taps, int from, int to) {
    taps.resize(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // The centre of pixel i in source pixels, rounded to 64ths: (i + 0.5) * from / to - 0.5.
        const long long centre =
            (static_cast<long long>(2 * i + 1) * from * kOne + to) / (2LL * to) - kOne / 2;
        // Clamped before the shift and mask, so a centre left of the first pixel becomes that
        // pixel with weight 0.
        const long long at = std::max(0LL, centre);
        int index = static_cast<int>(at >> kShift);
        unsigned weight = static_cast<unsigned>(at & (kOne - 1));
        // Past the last pixel's centre the edge is held; the pair read stays inside the row.
        if (index >= from - 1) {
            // From two pixels up, the last pair is used with all the weight on its second pixel,
            // so index + 1 is always a valid pixel. A single source pixel has no pair and gets
            // index 0, weight 0; scaleRow and stretchRows handle that size apart.
            index = std::max(0, from - 2);
            weight = from >= 2 ? kOne : 0;
        }
        taps[static_cast<std::size_t>(i)] = {index, static_cast<std::uint16_t>(weight)};
    }
}

#if KAVO_STRETCH_SSSE3
// Four output pixels a step: each one's two source pixels, their bytes interleaved in pairs
// (left, right), times (64 - weight, weight) in one step. Returns how many pixels it made.
__attribute__((target("ssse3"))) int PictureStretcher::scaleRowSsse3(const std::uint8_t* src,
                                                                     std::uint8_t* out) const {
    // Puts each byte of the left pixel beside the same byte of the right one, the order in which
    // columnPairs_ holds the weights.
    const __m128i pairs = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i half = _mm_set1_epi16(kHalf);
    const auto* weights = reinterpret_cast<const __m128i*>(columnPairs_.data());
    const Tap* taps = columns_.data();
    int x = 0;
    for (; x + 4 <= dstWidth_; x += 4) {
        __m128i made[2];
        for (int k = 0; k < 2; ++k) {
            const auto* a =
                reinterpret_cast<const __m128i*>(src + 4 * static_cast<std::size_t>(taps[x + 2 * k].index));
            const auto* b = reinterpret_cast<const __m128i*>(
                src + 4 * static_cast<std::size_t>(taps[x + 2 * k + 1].index));
            // Each 8-byte load takes pixels index and index + 1 together. That stays inside the
            // row because makeTaps keeps index at width - 2 or less, and scaleRow has already
            // dealt with a width of 1.
            const __m128i both = _mm_unpacklo_epi64(_mm_loadl_epi64(a), _mm_loadl_epi64(b));
            // A 16-byte vector of columnPairs_ covers two columns, hence x / 2 + k: x = 4 and k =
            // 1 read vector 3, for columns 6 and 7.
            const __m128i sum =
                _mm_maddubs_epi16(_mm_shuffle_epi8(both, pairs), _mm_loadu_si128(weights + x / 2 + k));
            made[k] = _mm_srli_epi16(_mm_add_epi16(sum, half), kShift);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<std::size_t>(x)),
                         _mm_packus_epi16(made[0], made[1]));
    }
    return x;
}
#endif

void PictureStretcher::scaleRow(const std::uint8_t* src, std::uint8_t* out) const {
    const int w = dstWidth_;
    // One source pixel has no right neighbour to read, so it is repeated across the row.
    if (srcWidth_ == 1) {
        for (int x = 0; x < w; ++x) std::memcpy(out + 4 * x, src, 4);
        return;
    }
    int x = 0;
#if KAVO_STRETCH_SSSE3
    // The loops share x: a width of 7 takes 4 pixels here, 2 in the SSE2 loop and 1 in the plain
    // one.
    if (hasSsse3()) x = scaleRowSsse3(src, out);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(kHalf);
    const auto* weights = reinterpret_cast<const __m128i*>(columnWeights_.data());
    for (; x + 2 <= w; x += 2) {
        // Each output pixel: its two source pixels as eight 16-bit lanes, times their weights,
        // the right one's lanes added onto the left one's.
        const Tap& a = columns_[static_cast<std::size_t>(x)];
        const Tap& b = columns_[static_cast<std::size_t>(x) + 1];
        __m128i pa = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * static_cast<std::size_t>(a.index))),
            zero);
        __m128i pb = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * static_cast<std::size_t>(b.index))),
            zero);
        // columnWeights_ holds 16 bytes a column, so the vector index is the column itself.
        pa = _mm_mullo_epi16(pa, _mm_loadu_si128(weights + x));
        pb = _mm_mullo_epi16(pb, _mm_loadu_si128(weights + x + 1));
        pa = _mm_add_epi16(pa, _mm_srli_si128(pa, 8));
        pb = _mm_add_epi16(pb, _mm_srli_si128(pb, 8));
        __m128i both = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(pa, pb), half), kShift);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * static_cast<std::size_t>(x)),
                         _mm_packus_epi16(both, both));
    }
#endif
    for (; x < w; ++x) {
        const Tap& t = columns_[static_cast<std::size_t>(x)];
        const std::uint8_t* p = src + 4 * static_cast<std::size_t>(t.index);
        for (int c = 0; c < 4; ++c) out[4 * x + c] = blend(p[c], p[4 + c], t.weight);
    }
}

void PictureStretcher::stretch(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch,
                               std::uint8_t* dst, int dstWidth, int dstHeight, int dstPitch) {
    stretchRows(src, srcWidth, srcHeight, srcPitch, dst, dstWidth, dstHeight, dstPitch, 0, dstHeight);
}

void PictureStretcher::rowsMadeFrom(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int firstRow,
                                    int lastRow, int& from, int& to) {
    // Scans the row taps for those whose source rows overlap the changed ones. Going from 2 rows
    // to 4 with only source row 1 changed gives 1 to 4: output row 0 has weight 0 and does not
    // read row 1.
    from = to = 0;
    if (srcWidth < 1 || srcHeight < 1 || dstWidth < 1 || dstHeight < 1 || lastRow < firstRow) return;
    prepare(srcWidth, srcHeight, dstWidth, dstHeight);
    from = dstHeight;
    for (int y = 0; y < dstHeight; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        // Must agree with stretchRows on when the second row is read, or a changed row could be
        // missed.
        const int last = t.weight == 0 || srcHeight == 1 ? t.index : t.index + 1;
        if (t.index > lastRow || last < firstRow) continue;
        from = std::min(from, y);
        to = y + 1;
    }
    // from began at dstHeight so that std::min could lower it; with no match it goes back to the
    // empty range.
    if (to == 0) from = 0;
}

void PictureStretcher::prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    // Columns and rows are checked apart, so a new height leaves the column tables alone. Callers
    // reject sizes below 1 before coming here.
    if (srcWidth != srcWidth_ || dstWidth != dstWidth_) {
        srcWidth_ = srcWidth;
        dstWidth_ = dstWidth;
        makeTaps(columns_, srcWidth, dstWidth);
        columnWeights_.resize(static_cast<std::size_t>(dstWidth) * 8);
        columnPairs_.resize(static_cast<std::size_t>(dstWidth) * 8);
        for (int x = 0; x < dstWidth; ++x) {
            const std::uint16_t right = columns_[static_cast<std::size_t>(x)].weight;
            // Weight 16 becomes the lanes 48, 48, 48, 48, 16, 16, 16, 16 for SSE2 and the bytes
            // 48, 16 four times over for SSSE3.
            const auto left = static_cast<std::uint16_t>(kOne - right);
            std::uint16_t* lanes = &columnWeights_[static_cast<std::size_t>(x) * 8];
            std::fill(lanes, lanes + 4, left);
            std::fill(lanes + 4, lanes + 8, right);
            std::uint8_t* pairs = &columnPairs_[static_cast<std::size_t>(x) * 8];
            for (int c = 0; c < 4; ++c) {
                pairs[2 * c] = static_cast<std::uint8_t>(left);
                pairs[2 * c + 1] = static_cast<std::uint8_t>(right);
            }
        }
        for (auto& row : across_) row.assign(static_cast<std::size_t>(dstWidth) * 4, 0);
    }
    if (srcHeight != srcHeight_ || dstHeight != dstHeight_) {
        srcHeight_ = srcHeight;
        dstHeight_ = dstHeight;
        makeTaps(rows_, srcHeight, dstHeight);
    }
}

void PictureStretcher::stretchRows(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch,
                                   std::uint8_t* dst, int dstWidth, int dstHeight, int dstPitch, int from,
                                   int to) {
    if (!src || !dst || srcWidth < 1 || srcHeight < 1 || dstWidth < 1 || dstHeight < 1) return;
    from = std::max(0, from);
    to = std::min(dstHeight, to);
    prepare(srcWidth, srcHeight, dstWidth, dstHeight);
    // The rows scaled across belong to this picture only.
    acrossRow_[0] = acrossRow_[1] = -1;
    const std::size_t rowBytes = static_cast<std::size_t>(dstWidth) * 4;
    // The slot holding source row `row` scaled across, made now if neither does; `keep` is a
    // slot still needed for this output row.
    auto across = [&](int row, int keep) -> int {
        for (int s = 0; s < 2; ++s)
            if (acrossRow_[s] == row) return s;
        // Takes the slot not being kept, so fetching the second row cannot overwrite the first.
        // Moving from rows 0 and 1 to rows 1 and 2, row 1 is found in slot 1 and row 2 replaces
        // row 0 in slot 0.
        const int s = keep == 0 ? 1 : 0;
        scaleRow(src + static_cast<std::size_t>(row) * static_cast<std::size_t>(srcPitch),
                 across_[static_cast<std::size_t>(s)].data());
        acrossRow_[s] = row;
        return s;
    };
    for (int y = from; y < to; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        // Counted from the clamped `from`, so dst holds just the rows asked for.
        std::uint8_t* out = dst + static_cast<std::size_t>(y - from) * static_cast<std::size_t>(dstPitch);
        const int first = across(t.index, -1);
        if (t.weight == 0 || srcHeight == 1) {
            std::memcpy(out, across_[static_cast<std::size_t>(first)].data(), rowBytes);
            continue;
        }
        // makeTaps keeps index + 1 within the picture once there are two rows or more.
        const int second = across(t.index + 1, first);
        blendRows(across_[static_cast<std::size_t>(first)].data(),
                  across_[static_cast<std::size_t>(second)].data(), t.weight, out, rowBytes);
    }
}

}  // namespace engine
