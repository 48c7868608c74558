/*
 * Turns a page number into a resource path, the text found there into area data, and that data
 * into scene objects whose handles are kept until the next clear. Callers load first and pass the
 * result on to CreatePageAreas: loading removes the earlier areas, while creating only adds.
 * Handles given out go empty once Clear has destroyed their objects.
 */
#include "kavo/magazine/DefaultAreaManager.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace KavoUtils::Interface::VirtualRevista::Areas {

std::optional<Metadata::VirtualRevistAreas> DefaultAreaManager::LoadPageMetadata(int pageNumber) {
    // Clearing the lowest bit makes both pages of a spread share one file: 7 becomes 6, 6 stays 6,
    // and 1 becomes 0.
    pageNumber &= ~1;
    engine::Console::log("[DefaultAreaManager]Loading metadata from page " + std::to_string(pageNumber) +
                         "!");
    // Done before the read, so a missing or unreadable file leaves no areas of the previous spread
    // behind.
    Clear();
    const std::string path = JsonPath + "/Page" + std::to_string(pageNumber);
    const std::optional<std::string> text = engine::Resources::loadText(path);
    if (!text) {
        engine::Console::log("[DefaultAreaManager]" + path + ".json not exits!");
        return std::nullopt;
    }
    Internal::AreaFileRead read = Internal::readAreaFile(*text, limits);
    // Warnings are logged even when an error follows, and on their own they do not stop the load.
    for (const std::string& w : read.warnings)
        engine::Console::warning("[DefaultAreaManager]" + path + ": " + w);
    if (!read.error.empty()) {
        engine::Console::error("[DefaultAreaManager]" + path + ".json could not be read: " + read.error);
        return std::nullopt;
    }
    if (!read.areas) {
        engine::Console::error("[DefaultAreaManager]Could not load metadata from page " +
                               std::to_string(pageNumber));
        return std::nullopt;
    }
    return std::move(read.areas);
}

void DefaultAreaManager::Clear() {
    // Destroys the whole object and not just the component, so the renderer, collider and mouse
    // component added to it go too.
    for (const auto& area : _pageAreas)
        if (ClickablePageArea* a = area.get()) engine::Object::destroy(&a->object());
    _pageAreas.clear();
}

std::vector<engine::Handle<ClickablePageArea>> DefaultAreaManager::CreatePageAreas(
    const Metadata::VirtualRevistAreas& collection) {
    std::vector<engine::Handle<ClickablePageArea>> created;
    created.reserve(collection.Areas().size());
    for (const auto& area : collection.Areas()) created.push_back(CreatePageArea(area));
    return created;
}

engine::Handle<ClickablePageArea> DefaultAreaManager::CreatePageArea(
    const Metadata::VirtualRevistArea& area) {
    engine::Object* o = engine::Object::create("ClickableArea_" + area.Metadata());
    auto& clickable = o->addComponent<ClickablePageArea>();
    const Metadata::AreaRect& r = area.Rect();
    clickable.InitArea(r.x, r.y, r.width, r.height, area.Metadata());
    auto handle = clickable.handle<ClickablePageArea>();
    // Recorded here, so an area created singly is also found by Clear.
    _pageAreas.push_back(handle);
    return handle;
}

}  // namespace KavoUtils::Interface::VirtualRevista::Areas
