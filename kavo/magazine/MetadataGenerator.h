#pragma once
// Names for drawn areas, and the writer of a spread's drawn areas: the authoring side of the
// page-area files.

#include <string>
#include <vector>

namespace KavoUtils::Interface::VirtualRevista::Areas {
class DrawnArea;
}

namespace KavoUtils::Interface::VirtualRevista::Areas::Metadata {

/// Names a drawn area.
class AbstractMetadataGenerator {
public:
    virtual ~AbstractMetadataGenerator() = default;
    /// The name of the area drawn `indexOnPage`-th (from 0) on its page of the spread whose left
    /// page is `leftPageNumber`.
    virtual std::string Generate(const DrawnArea& area, int leftPageNumber, int indexOnPage) = 0;
    virtual void Reset() = 0;
};

/// "<page>_<index from 1>": the names of the detail images (the second area drawn on the right
/// page of spread 12-13 is 13_2).
class VirtualBookMetadataGenerator : public AbstractMetadataGenerator {
public:
    std::string Generate(const DrawnArea& area, int leftPageNumber, int indexOnPage) override;
    void Reset() override {}
};

/// Turns a spread's drawn areas into the text to be written out; the writer is outside this
/// program.
class AbstractDataSerializer {
public:
    virtual ~AbstractDataSerializer() = default;
    virtual std::string GetData(const std::vector<const DrawnArea*>& areas) = 0;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Areas::Metadata
