#pragma once
// The page areas of one spread as read from its page-area file: rectangles in world units of the
// magazine scene, each with the name of its image.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace KavoUtils::Interface::VirtualRevista::Areas::Metadata {

/// A rectangle over the spread: lower-left corner (`x`, `y`) and size, in world units (the
/// spread is centred on x = 0). `position` is carried along and not used for placement.
struct AreaRect {
    float x = 0, y = 0, width = 0, height = 0;
    engine::Vec3 position{};

    AreaRect() = default;
    AreaRect(float x, float y, float width, float height, engine::Vec3 position)
        : x(x), y(y), width(width), height(height), position(position) {}
};

/// Anything that describes where an area lies.
class IAreaDefinition {
public:
    virtual ~IAreaDefinition() = default;
    virtual const AreaRect& Rect() const = 0;
};

/// A set of areas of one spread.
template <class TArea>
class IMetadataCollection {
public:
    virtual ~IMetadataCollection() = default;
    virtual const std::vector<TArea>& Areas() const = 0;
};

/// One area: its rectangle and its name (the name of its image, part of its object's name).
class VirtualRevistArea : public IAreaDefinition {
public:
    VirtualRevistArea() = default;
    VirtualRevistArea(AreaRect rect, std::string metadata) : _Rect(rect), _Metadata(std::move(metadata)) {}
    const AreaRect& Rect() const override { return _Rect; }
    const std::string& Metadata() const { return _Metadata; }

private:
    AreaRect _Rect;
    std::string _Metadata;
};

/// The areas of one spread, in the order in which they are created.
class VirtualRevistAreas : public IMetadataCollection<VirtualRevistArea> {
public:
    VirtualRevistAreas() = default;
    explicit VirtualRevistAreas(std::vector<VirtualRevistArea> areas) : _Areas(std::move(areas)) {}
    const std::vector<VirtualRevistArea>& Areas() const override { return _Areas; }

private:
    std::vector<VirtualRevistArea> _Areas;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Areas::Metadata

namespace KavoUtils::Interface::VirtualRevista::Areas::Internal {

/// Limits on what one page-area file may ask for; anything beyond is refused or skipped.
struct AreaFileLimits {
    /// Longest accepted file text, in bytes.
    std::size_t maxTextBytes = 1u << 20;
    /// Deepest accepted nesting of arrays and objects.
    int maxDepth = 32;
    /// Areas created for one spread; further ones are skipped.
    std::size_t maxAreas = 256;
    /// Largest accepted coordinate or size, in world units (a spread is about 14 units wide).
    float maxExtent = 1000.f;
    /// Longest accepted area name.
    std::size_t maxMetadataLength = 64;
};

/// What reading a page-area file gave.
struct AreaFileRead {
    /// The areas; empty when the file reads as nothing or cannot be read.
    std::optional<Metadata::VirtualRevistAreas> areas;
    /// Why the text is not a readable page-area file (invalid JSON, too deep, too long); empty
    /// when it read, or when it read as nothing (an empty document or a JSON null).
    std::string error;
    /// Areas skipped or mended, one line each.
    std::vector<std::string> warnings;
};

/// Reads the text of a page-area file. Member names are matched without regard to case;
/// unknown members are ignored and `position` may be missing. An area without a usable `Rect`,
/// with a zero or out-of-range size or position, or with a name that is not a plain image name
/// (letters, digits, '_' and '-') is skipped with a warning; a rectangle with a negative width
/// or height is turned into the same rectangle with positive sizes. Never throws.
AreaFileRead readAreaFile(std::string_view text, const AreaFileLimits& limits = {});

}  // namespace KavoUtils::Interface::VirtualRevista::Areas::Internal
