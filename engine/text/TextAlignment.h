#pragma once
// Text alignment by name: a vertical reference (top, middle, bottom, first baseline, midline,
// capline) combined with a horizontal one (left, centre, right, justified, flush, geometric centre).

#include <string_view>

namespace engine {

// Six rows of six: the row is the vertical reference, the column the horizontal one.
// clang-format off
enum class TextAlignment {
    TopLeft, Top, TopRight, TopJustified, TopFlush, TopGeoAligned,
    Left, Center, Right, Justified, Flush, CenterGeoAligned,
    BottomLeft, Bottom, BottomRight, BottomJustified, BottomFlush, BottomGeoAligned,
    BaselineLeft, Baseline, BaselineRight, BaselineJustified, BaselineFlush, BaselineGeoAligned,
    MidlineLeft, Midline, MidlineRight, MidlineJustified, MidlineFlush, MidlineGeoAligned,
    CaplineLeft, Capline, CaplineRight, CaplineJustified, CaplineFlush, CaplineGeoAligned
};
// clang-format on

enum class HorizontalAlignment { Left, Center, Right, Justified, Flush, Geometry };
enum class VerticalAlignment { Top, Middle, Bottom, Baseline, Midline, Capline };

/// Parses an alignment name, exact case ("Center", "TopLeft"); false (out unchanged) when unknown.
bool parseTextAlignment(std::string_view name, TextAlignment& out);
std::string_view textAlignmentName(TextAlignment alignment);
HorizontalAlignment horizontalAlignment(TextAlignment alignment);
VerticalAlignment verticalAlignment(TextAlignment alignment);

}  // namespace engine
