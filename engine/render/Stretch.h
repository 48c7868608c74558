#pragma once
// Smooth (bilinear) scaling of pictures of 4-byte pixels on the CPU, for what a software renderer
// shows scaled every frame (a movie). Each byte is scaled on its own, so any channel order works.
// Pixel centres map onto pixel centres, as GPUs sample, and the picture's edges are held.
// It scales each source row across once and then blends pairs of those rows, which costs about
// a third of blending four source pixels for every pixel made.

#include <cstdint>
#include <vector>

namespace engine {

class PictureStretcher {
public:
    /// Scales `src` (`srcWidth` x `srcHeight` pixels, `srcPitch` bytes a row) into `dst`
    /// (`dstWidth` x `dstHeight`, `dstPitch` bytes a row). Sizes below 1 draw nothing. The tables
    /// of the last sizes are kept, so frames of one size cost no set-up.
    void stretch(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint8_t* dst,
                 int dstWidth, int dstHeight, int dstPitch);

    /// Makes output rows `from` to `to` (exclusive) only; `dst` points at row `from`.
    void stretchRows(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint8_t* dst,
                     int dstWidth, int dstHeight, int dstPitch, int from, int to);
    /// The output rows, `from` to `to` (exclusive), that source rows `firstRow` to `lastRow`
    /// (inclusive) take part in: what to make again when only those rows changed. Empty (0, 0)
    /// when none.
    void rowsMadeFrom(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int firstRow, int lastRow,
                      int& from, int& to);

private:
    void prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    struct Tap {
        int index;             // the first of the two source pixels (or rows)
        std::uint16_t weight;  // of the second one, in 64ths
    };
    static void makeTaps(std::vector<Tap>& taps, int from, int to);
    void scaleRow(const std::uint8_t* src, std::uint8_t* out) const;
    int scaleRowSsse3(const std::uint8_t* src, std::uint8_t* out) const;

    int srcWidth_ = 0, srcHeight_ = 0, dstWidth_ = 0, dstHeight_ = 0;
    std::vector<Tap> columns_, rows_;
    // Per output column eight 16-bit weights: four of 256 - weight for the left pixel's bytes,
    // four of weight for the right one's.
    std::vector<std::uint16_t> columnWeights_;
    // The same as byte pairs (64 - weight, weight), four a column.
    std::vector<std::uint8_t> columnPairs_;
    // Source rows scaled across, the two most recent, and which source row each holds.
    std::vector<std::uint8_t> across_[2];
    int acrossRow_[2] = {-1, -1};
};

}  // namespace engine
