/*
 * Connects the magazine viewer's events to the clickable areas of the spread on show. The start
 * method copies the viewer's handles and subscribes; each page change then has the area manager
 * read the spread's file, drop the old areas and build new ones, whose events come back to the
 * handlers here. Hovering shows the preview, a click opens the detail view and mutes the areas,
 * and the viewer's report that the detail view has closed unmutes them. The revista handle must be
 * set before start runs, since without it nothing is subscribed.
 */
#include "kavo/magazine/AreaLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/InputField.h"
#include "kavo/magazine/ClickablePageArea.h"
#include "kavo/magazine/DefaultAreaManager.h"
#include "kavo/magazine/VirtualRevista.h"

namespace KavoUtils::Interface::VirtualRevista::Assets {

using Areas::ClickablePageArea;

void AreaLoader::start() {
    VirtualRevista* viewer = revista.get();
    if (!viewer) {
        engine::Console::error("[AreaLoader]No magazine viewer is set", &object());
        return;
    }
    previewHolder = viewer->previewFrame;
    previewRenderer = viewer->previewImage;
    detailedHolder = viewer->detailViewHolder;
    detailedRenderer = viewer->detailView;
    if (engine::InputField* field = viewer->pageNumberField.get())
        if (engine::Object* parent = field->object().parent()) pageNumberField = parent->handle();

    // Both callbacks capture a handle instead of this and check it on each call, so an event that
    // arrives once the loader is gone does nothing.
    auto self = handle<AreaLoader>();
    pageChangedId_ = viewer->PageChanged.add([self](int page) {
        if (AreaLoader* l = self.get()) l->OnPageChanged(page);
    });
    detailToggledId_ = viewer->DetailedViewEnabled.add([self](bool active) {
        if (AreaLoader* l = self.get()) l->OnDetailedViewToggled(active);
    });
    // The viewer shows its first spread in its own start, which may have run before this one.
    if (viewer->isInitialized) OnPageChanged(viewer->CurrentPageNumber());
}

void AreaLoader::onDestroy() {
    if (VirtualRevista* viewer = revista.get()) {
        viewer->PageChanged.remove(pageChangedId_);
        viewer->DetailedViewEnabled.remove(detailToggledId_);
    }
    forgetAreas();
}

// Takes this loader's callbacks off the areas that still exist, using the same key that
// OnPageChanged passed to add. The area objects are not destroyed here; that is the manager's job.
void AreaLoader::forgetAreas() {
    for (const auto& area : pageAreas)
        if (ClickablePageArea* a = area.get()) {
            a->OnAreaClick.removeKey(this);
            a->OnAreaOver.removeKey(this);
            a->OnAreaExit.removeKey(this);
        }
    pageAreas.clear();
}

// The page argument is ignored and the number is asked of the viewer instead. With no viewer or
// manager it returns before the current list is touched.
void AreaLoader::OnPageChanged(int) {
    VirtualRevista* viewer = revista.get();
    Areas::DefaultAreaManager* manager = areaManager.get();
    if (!viewer || !manager) return;
    const int page = viewer->CurrentPageNumber();
    // Loading also clears the manager's current areas, so it has to come before CreatePageAreas;
    // run afterwards, it would destroy the areas just made.
    auto metadata = manager->LoadPageMetadata(page);
    // The manager has destroyed the previous spread's areas in any case, so they are forgotten
    // here in any case too: a spread without a file must not leave destroyed areas in the list.
    forgetAreas();
    if (!metadata) {
        engine::Console::warning("No metadata found for page " + std::to_string(page));
        return;
    }
    auto self = handle<AreaLoader>();
    for (const auto& created : manager->CreatePageAreas(*metadata)) {
        ClickablePageArea* area = created.get();
        if (!area) continue;
        area->OnAreaClick.add(
            [self](const std::string& m) {
                if (AreaLoader* l = self.get()) l->HandleAreaClick(m);
            },
            this);
        area->OnAreaOver.add(
            [self](const std::string& m) {
                if (AreaLoader* l = self.get()) l->HandleAreaHover(m);
            },
            this);
        area->OnAreaExit.add(
            [self] {
                if (AreaLoader* l = self.get()) l->HandleAreaExit();
            },
            this);
        pageAreas.push_back(created);
    }
}

void AreaLoader::HandleAreaHover(const std::string& metadata) {
    // With the detail view open, a hover only closes it, and the preview waits for the next hover
    // event, which comes while the pointer stays on the area. HandleAreaClick mutes the areas, so
    // this branch needs a detail view that is open while they still capture.
    if (engine::Object* detail = detailedHolder.get(); detail && detail->activeSelf()) {
        detail->setActive(false);
        return;
    }
    engine::Object* holder = previewHolder.get();
    if (!holder) return;
    if (engine::SpriteRenderer* r = previewRenderer.get()) r->sprite = GetSprite(metadata);
    holder->setActive(true);
}

void AreaLoader::HandleAreaExit() {
    if (engine::Object* holder = previewHolder.get()) holder->setActive(false);
}

void AreaLoader::HandleAreaClick(const std::string& metadata) {
    // A muted area no longer reports that the pointer has left, so the highlight, and further down
    // the preview, must be switched off by hand or they would stay on behind the open image.
    for (const auto& area : pageAreas)
        if (ClickablePageArea* a = area.get()) {
            a->CaptureEvents = false;
            a->ShowOverlay(false);
        }
    if (engine::Object* field = pageNumberField.get()) field->setActive(false);
    if (engine::Object* holder = previewHolder.get()) holder->setActive(false);
    if (engine::SpriteRenderer* r = detailedRenderer.get()) r->sprite = GetSprite(metadata);
    if (engine::Object* holder = detailedHolder.get()) holder->setActive(true);
    if (engine::Object* close = gameCloseButton.get()) close->setActive(false);
}

void AreaLoader::OnDetailedViewToggled(bool isActive) {
    if (engine::Object* close = gameCloseButton.get()) close->setActive(!isActive);
    // Opening changes only the close button. Closing gives back the page number field and lets the
    // areas react again; their highlight returns with the next hover event.
    if (isActive) return;
    if (engine::Object* field = pageNumberField.get()) field->setActive(true);
    for (const auto& area : pageAreas)
        if (ClickablePageArea* a = area.get()) a->CaptureEvents = true;
}

std::shared_ptr<engine::Sprite> AreaLoader::GetSprite(const std::string& metadata) {
    VirtualRevista* viewer = revista.get();
    // In atlas mode the atlas alone decides: when it is null or lacks the sprite, the resource
    // folders are not tried.
    if (viewer && viewer->useAtlas)
        return viewer->spriteAtlas ? viewer->spriteAtlas->getSprite(metadata) : nullptr;
    // The run's language first; the viewer has warned already when its page lacks the image.
    if (viewer && !viewer->languageDetailLocation.empty()) {
        // Joined without a separator, so the location must bring its own: "mag/en/" and "boat"
        // give "mag/en/boat".
        const std::string own = viewer->languageDetailLocation + metadata;
        if (!engine::Resources::findFile(own, {".png", ".svg"}).empty()) {
            auto sprite = engine::Resources::loadSprite(own);
            // A file that is found but loads as a placeholder counts as missing, and the search
            // goes on in the scene's folder.
            if (sprite && !sprite->isPlaceholder()) return sprite;
        }
    }
    std::string folder = engine::SceneManager::activeSceneName();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold. A scene named "Issue5" and the metadata "boat" give "issue5/boat".
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::string path = folder + "/" + metadata;
    // A missing image leaves the preview or the detail view empty.
    if (engine::Resources::findFile(path, {".png", ".svg"}).empty()) return nullptr;
    auto sprite = engine::Resources::loadSprite(path);
    return sprite && !sprite->isPlaceholder() ? sprite : nullptr;
}

}  // namespace KavoUtils::Interface::VirtualRevista::Assets
