#pragma once
// Puts the page areas of the current spread over the magazine viewer: asks the area manager for
// the spread's areas on every page change and wires them to the viewer's preview frame (hover)
// and detail view (tap).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::Interface::VirtualRevista {
class VirtualRevista;
namespace Areas {
class ClickablePageArea;
class DefaultAreaManager;
}  // namespace Areas
}  // namespace KavoUtils::Interface::VirtualRevista

namespace KavoUtils::Interface::VirtualRevista::Assets {

class AreaLoader : public engine::Component {
public:
    // Scene values
    engine::Handle<VirtualRevista> revista;
    engine::Handle<Areas::DefaultAreaManager> areaManager;
    /// The scene's close button, hidden while a detail image is open.
    engine::Handle<engine::Object> gameCloseButton;

    // Taken from the viewer on start
    engine::Handle<engine::Object> previewHolder;
    engine::Handle<engine::SpriteRenderer> previewRenderer;
    engine::Handle<engine::Object> detailedHolder;
    engine::Handle<engine::SpriteRenderer> detailedRenderer;
    /// The object that holds the page number field (the field's parent).
    engine::Handle<engine::Object> pageNumberField;

    /// The areas of the current spread.
    std::vector<engine::Handle<Areas::ClickablePageArea>> pageAreas;

    AreaLoader() = default;
    AreaLoader(const AreaLoader&) = delete;

    /// Replaces the areas with those of the viewer's current spread.
    void OnPageChanged(int page);
    void OnDetailedViewToggled(bool isActive);
    void HandleAreaHover(const std::string& metadata);
    void HandleAreaExit();
    void HandleAreaClick(const std::string& metadata);
    /// The image of an area: the atlas's sprite with the viewer's atlas, else the resource
    /// "<viewer's languageDetailLocation><metadata>" when the run's language has its own pages
    /// and that image, else "<scene name in lower case>/<metadata>"; null when missing.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& metadata);

protected:
    void start() override;
    void onDestroy() override;

private:
    void forgetAreas();
    engine::EventId pageChangedId_ = 0, detailToggledId_ = 0;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Assets
