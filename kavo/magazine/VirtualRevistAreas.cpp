/*
 * Turns the text of a page-area file into checked rectangles with image names. readAreaFile goes
 * from cheap checks to costly ones: length, blank text, nesting depth, then parsing. A fault in
 * the document as a whole sets error and leaves areas unset, while a fault in one entry makes
 * readArea return nothing and becomes a warning, so the remaining entries still load. Text that
 * reads as nothing gives neither areas nor an error.
 */
#include "kavo/magazine/VirtualRevistAreas.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace KavoUtils::Interface::VirtualRevista::Areas::Internal {

namespace {

using Metadata::AreaRect;
using Metadata::VirtualRevistArea;
using nlohmann::json;

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

/// The member of `object` whose name matches `name` without regard to case, or null.
const json* member(const json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    // Keys are visited in the JSON object's own order and the first match wins, so of two keys
    // that differ only in case just one is used.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (sameNameIgnoringCase(it.key(), name)) return &it.value();
    return nullptr;
}

bool isBlank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

/// A finite number inside the limits, or nothing.
std::optional<float> number(const json* value, float maxExtent) {
    if (!value || !value->is_number()) return std::nullopt;
    const double d = value->get<double>();
    // The range is tested on the double, before narrowing, so the cast to float cannot overflow;
    // NaN and infinities are refused here too.
    if (!std::isfinite(d) || std::fabs(d) > maxExtent) return std::nullopt;
    return static_cast<float>(d);
}

bool isPlainImageName(const std::string& name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

/// Reads one area; nothing (with `why` set) when it must be skipped.
std::optional<VirtualRevistArea> readArea(const json& area, const AreaFileLimits& limits, std::string& why) {
    if (!area.is_object()) {
        why = "is not an object";
        return std::nullopt;
    }
    const json* rect = member(area, "Rect");
    if (!rect || !rect->is_object()) {
        why = "has no Rect";
        return std::nullopt;
    }
    auto x = number(member(*rect, "x"), limits.maxExtent), y = number(member(*rect, "y"), limits.maxExtent);
    auto w = number(member(*rect, "width"), limits.maxExtent),
         h = number(member(*rect, "height"), limits.maxExtent);
    if (!x || !y || !w || !h) {
        why = "needs numbers x, y, width and height within " +
              std::to_string(static_cast<int>(limits.maxExtent));
        return std::nullopt;
    }
    if (*w == 0 || *h == 0) {
        why = "has no size";
        return std::nullopt;
    }
    // A rectangle drawn right to left or top to bottom: the same rectangle, sizes positive.
    if (*w < 0) *x += *w, *w = -*w;
    // With y = 2 and height = -3 the corner moves to y = -1 and the height becomes 3; y must
    // change first, while h is still negative.
    if (*h < 0) *y += *h, *h = -*h;

    engine::Vec3 position{};
    // Unlike the four rectangle values, a missing or unusable component of position becomes 0 and
    // does not cost the area.
    if (const json* p = member(*rect, "position"); p && p->is_object()) {
        position.x = number(member(*p, "x"), 1e30f).value_or(0);
        position.y = number(member(*p, "y"), 1e30f).value_or(0);
        position.z = number(member(*p, "z"), 1e30f).value_or(0);
    }

    // Stays empty when there is no Metadata member, and the name check below then refuses the
    // area.
    std::string name;
    if (const json* m = member(area, "Metadata")) {
        if (!m->is_string()) {
            why = "has a Metadata that is not a string";
            return std::nullopt;
        }
        name = m->get<std::string>();
    }
    // The name becomes part of an image's resource path: a plain name only, never a path.
    if (!isPlainImageName(name, limits.maxMetadataLength)) {
        why = "has a Metadata that is not a plain image name";
        return std::nullopt;
    }
    return VirtualRevistArea(AreaRect(*x, *y, *w, *h, position), std::move(name));
}

}  // namespace

AreaFileRead readAreaFile(std::string_view text, const AreaFileLimits& limits) {
    AreaFileRead result;
    if (text.size() > limits.maxTextBytes) {
        result.error = "the file is larger than " + std::to_string(limits.maxTextBytes) + " bytes";
        return result;
    }
    if (isBlank(text)) return result;
    // The depth is checked before parsing, so text nested too deeply never reaches the parser.
    if (!engine::jsonDepthWithin(text, limits.maxDepth)) {
        result.error = "the file nests deeper than " + std::to_string(limits.maxDepth) + " levels";
        return result;
    }
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        result.error = e.what();
        return result;
    }
    if (document.is_null()) return result;
    if (!document.is_object()) {
        result.error = "the file is not a JSON object";
        return result;
    }

    std::vector<VirtualRevistArea> areas;
    const json* list = member(document, "Areas");
    if (list && !list->is_null() && !list->is_array()) {
        result.error = "Areas is not an array";
        return result;
    }
    if (list && list->is_array()) {
        std::size_t index = 0;
        for (const json& entry : *list) {
            // The limit counts accepted areas, not entries read: with maxAreas 2 and a bad first
            // entry, the second and third are used.
            if (areas.size() >= limits.maxAreas) {
                result.warnings.push_back("only the first " + std::to_string(limits.maxAreas) + " of " +
                                          std::to_string(list->size()) + " areas are used");
                break;
            }
            std::string why;
            if (auto area = readArea(entry, limits, why))
                areas.push_back(std::move(*area));
            else
                result.warnings.push_back("area " + std::to_string(index) + " skipped: it " + why);
            // Counts skipped entries as well, so the number in a warning is the entry's position
            // in the array, from 0.
            ++index;
        }
    }
    // Reached with a missing or null Areas as well, which gives a set but empty collection, unlike
    // a blank file.
    result.areas = Metadata::VirtualRevistAreas(std::move(areas));
    return result;
}

}  // namespace KavoUtils::Interface::VirtualRevista::Areas::Internal
