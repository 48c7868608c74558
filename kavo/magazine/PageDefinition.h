#pragma once
// One spread of the magazine as the scene configures it, and where its images come from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace KavoUtils::Interface::VirtualRevista {

/// The kind of the magazine's image files; a scene value the viewer does not act on.
enum class ImageType : std::int32_t { JPG = 0, PNG = 1 };

struct PageDefinition {
    /// The page numbers shown on this spread, in order (12 and 13).
    std::vector<int> pageNumbers;
    /// The spread image; loaded while the spread is inside the cache window, else empty.
    std::shared_ptr<engine::Sprite> page;
    /// Two detail images per page number (missing ones empty); only the current spread has them.
    std::vector<std::shared_ptr<engine::Sprite>> detailSprites;
    /// Carried for the scene data, not used by the viewer.
    std::string rawPage;
    std::vector<std::string> rawDetails;
    /// Whether the spread is inside the cache window.
    bool isActiveInCache = false;

    /// The page numbers joined with "-" ("12-13"); also the name of the spread image.
    std::string ToString() const;
    /// Whether some page number of this spread is smaller than `pageNumber` (the page number is
    /// "less than" the definition).
    bool lessThan(int pageNumber) const;
    /// Whether some page number of this spread is greater than `pageNumber`.
    bool greaterThan(int pageNumber) const;
    bool contains(int pageNumber) const;
};

}  // namespace KavoUtils::Interface::VirtualRevista
