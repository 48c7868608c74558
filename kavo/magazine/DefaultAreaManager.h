#pragma once
// Reads the page-area file of a spread ("<JsonPath>/Page<left page>.json") and creates one
// `ClickablePageArea` object per area, named "ClickableArea_" + its name.

#include <string>

#include "kavo/magazine/GenericAreaManager.h"
#include "kavo/magazine/VirtualRevistAreas.h"

namespace KavoUtils::Interface::VirtualRevista::Areas {

class DefaultAreaManager
    : public Internal::GenericAreaManager<Metadata::VirtualRevistAreas, Metadata::VirtualRevistArea> {
public:
    /// The resource folder of the page-area files.
    std::string JsonPath;
    /// Limits on what a page-area file may ask for.
    Internal::AreaFileLimits limits;

    DefaultAreaManager() = default;
    /// A copy keeps the settings, not the areas of the original.
    DefaultAreaManager(const DefaultAreaManager& other)
        : GenericAreaManager(other), JsonPath(other.JsonPath), limits(other.limits) {}

    /// Clears the current areas, then reads the file of the spread whose left page is
    /// `pageNumber` rounded down to even. Nothing (logged) when the file is missing, reads as
    /// nothing or cannot be read.
    std::optional<Metadata::VirtualRevistAreas> LoadPageMetadata(int pageNumber) override;
    void Clear() override;
    std::vector<engine::Handle<ClickablePageArea>> CreatePageAreas(
        const Metadata::VirtualRevistAreas& collection) override;
    engine::Handle<ClickablePageArea> CreatePageArea(const Metadata::VirtualRevistArea& area) override;

    /// The areas created since the last `Clear`.
    const std::vector<engine::Handle<ClickablePageArea>>& PageAreas() const { return _pageAreas; }

protected:
    void onDestroy() override { Clear(); }

private:
    std::vector<engine::Handle<ClickablePageArea>> _pageAreas;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Areas
