/*
 * Builds a canvas with a small version label and pins it to one corner of the screen.
 * ShowAppVersion() sets up the canvas first, then checks the font, and only then adds the text
 * component and places it. The product configuration chooses the corner. Nothing is remembered
 * between calls, so each call creates another canvas and the caller holds the returned object to
 * remove it.
 */
#include "kavo/interface/VersionDisplayUtility.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/resources/Resources.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Interface::UI {

engine::Object* VersionDisplayUtility::ShowAppVersion() {
    engine::Object* canvasObject = engine::Object::create("VersionCanvas");
    auto& canvas = canvasObject->addComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    // Without a camera instance or an attached camera, worldCamera is left as the canvas created
    // it.
    if (auto* cam = Common::KAVOCam::Instance.get())
        if (auto* camera = cam->attachedCamera.get()) canvas.worldCamera = camera->handle<engine::Camera>();
    // Takes the last layer in the list; an empty list keeps the canvas's own layer, and back() is
    // not called on it.
    if (!engine::SortingLayers::names().empty())
        canvas.sortingLayerName = engine::SortingLayers::names().back();
    canvas.sortingOrder = 9999;

    engine::Object* textObject = engine::Object::create("VersionText", canvasObject);
    auto font = engine::Resources::loadFont(FONT);
    // A missing font is logged, not fatal: the caller still gets the canvas, holding a VersionText
    // object without a text component.
    if (!font || !font->valid()) {
        engine::Console::error("Font asset not found!");
        return canvasObject;
    }
    auto& text = textObject->addComponent<engine::Text>();
    text.font = FONT;
    text.fontSize = 20;
    text.outlineWidth = 0.24f;
    // Presses pass through the label to whatever is under it.
    text.raycastTarget = false;
    text.wordWrap = false;
    text.text = "v" + engine::Application::version();

    using A = VersionDisplayAlignment;
    // Without a product configuration the label goes bottom right.
    const A alignment =
        ProductConfig::getInstance() ? ProductConfig::getInstance()->versionDisplayAlignment : A::BottomRight;
    // These starting values stand for an alignment outside the four cases, which puts the label
    // top right.
    engine::Vec2 corner{1, 1};
    engine::TextAlignment textAlignment = engine::TextAlignment::TopRight;
    switch (alignment) {
        case A::TopLeft:
            corner = {0, 1}, textAlignment = engine::TextAlignment::TopLeft;
            break;
        case A::TopRight:
            corner = {1, 1}, textAlignment = engine::TextAlignment::TopRight;
            break;
        case A::BottomLeft:
            corner = {0, 0}, textAlignment = engine::TextAlignment::BottomLeft;
            break;
        case A::BottomRight:
            corner = {1, 0}, textAlignment = engine::TextAlignment::BottomRight;
            break;
        default:
            break;
    }
    text.alignment = textAlignment;
    // Using one corner for both anchors and the pivot makes the box grow inward: at {1, 0} the 240
    // by 32 label extends left and up from the bottom-right corner, so it stays on screen.
    text.rectTransform().set(corner, corner, corner, {0, 0}, {240, 32});
    return canvasObject;
}

}  // namespace KavoUtils::Interface::UI
