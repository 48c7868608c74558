#pragma once
// The area manager of a spread viewer: reads a spread's area descriptions and turns them into
// clickable areas, destroying the previous spread's.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/magazine/ClickablePageArea.h"

namespace KavoUtils::Interface::VirtualRevista::Areas::Internal {

template <class TCollection, class TArea>
class GenericAreaManager : public engine::Component {
public:
    /// The areas of the spread holding `pageNumber`; nothing when it has none.
    virtual std::optional<TCollection> LoadPageMetadata(int pageNumber) = 0;
    /// Destroys every area this manager created.
    virtual void Clear() = 0;
    /// One area object per description, in order.
    virtual std::vector<engine::Handle<ClickablePageArea>> CreatePageAreas(const TCollection& collection) = 0;
    virtual engine::Handle<ClickablePageArea> CreatePageArea(const TArea& area) = 0;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Areas::Internal
