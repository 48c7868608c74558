/*
 * Converts alignments to and from their names and splits one into its vertical and horizontal
 * parts. The name table is indexed by enum value, and the split relies on rows of six, so a
 * reordering of the enum must be repeated in the table.
 */
#include "engine/text/TextAlignment.h"

namespace engine {

namespace {
// clang-format off
constexpr std::string_view kNames[36] = {
    "TopLeft",      "Top",       "TopRight",      "TopJustified",      "TopFlush",      "TopGeoAligned",
    "Left",         "Center",    "Right",         "Justified",         "Flush",         "CenterGeoAligned",
    "BottomLeft",   "Bottom",    "BottomRight",   "BottomJustified",   "BottomFlush",   "BottomGeoAligned",
    "BaselineLeft", "Baseline",  "BaselineRight", "BaselineJustified", "BaselineFlush", "BaselineGeoAligned",
    "MidlineLeft",  "Midline",   "MidlineRight",  "MidlineJustified",  "MidlineFlush",  "MidlineGeoAligned",
    "CaplineLeft",  "Capline",   "CaplineRight",  "CaplineJustified",  "CaplineFlush",  "CaplineGeoAligned"};
// clang-format on
}  // namespace

bool parseTextAlignment(std::string_view name, TextAlignment& out) {
    for (int i = 0; i < 36; ++i)
        if (kNames[i] == name) {
            out = static_cast<TextAlignment>(i);
            return true;
        }
    return false;
}

std::string_view textAlignmentName(TextAlignment a) {
    const int i = static_cast<int>(a);
    // A value cast from outside the range reads as Center instead of indexing past the table.
    return (i >= 0 && i < 36) ? kNames[i] : "Center";
}

HorizontalAlignment horizontalAlignment(TextAlignment a) {
    // BottomRight is 14: 14 % 6 is 2, Right, and 14 / 6 is 2, Bottom.
    return static_cast<HorizontalAlignment>(static_cast<int>(a) % 6);
}
VerticalAlignment verticalAlignment(TextAlignment a) {
    return static_cast<VerticalAlignment>(static_cast<int>(a) / 6);
}

}  // namespace engine
