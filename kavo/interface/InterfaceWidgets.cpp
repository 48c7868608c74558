/*
 * Assembles interface objects in code: the builders create an object, set up its layout or
 * component and return it for the caller to adjust. World helpers set local positions and a
 * sorting layer, while UI helpers go through place(), which centres a rectangle on its parent.
 * Larger widgets are composed from smaller ones: a button is an image with a text child, a slider
 * is a nest of images, and an option selector is two buttons around a text. Parts that must find
 * one another later are linked by engine handles.
 */
#include "kavo/interface/InterfaceWidgets.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ScalePulser.h"
#include "kavo/interface/TextOptionsUI.h"

namespace KavoUtils::Interface::Widgets {

namespace {
constexpr const char* kFont = "LiberationSans-Bold";

// A null parent is allowed and gives an object created without one.
engine::Object* make(engine::Object* parent, const std::string& name) {
    return parent ? engine::Object::create(name, parent) : engine::Object::create(name);
}
// Anchors and pivot all sit at the middle, so `centre` is an offset from the parent's centre: {0,
// 0} puts the rectangle exactly in the middle. The RectTransform is fetched or added, so this
// works whether or not an earlier component brought one.
void place(engine::Object* o, engine::Vec2 centre, engine::Vec2 size) {
    o->getOrAddComponent<engine::RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
}
}  // namespace

engine::SpriteRenderer& sprite(engine::Object* parent, const std::string& name, const std::string& spriteName,
                               engine::Vec2 at, engine::Vec2 size, int order) {
    auto& r = Common::addSprite(parent, name, "interface/" + spriteName, at, size, order);
    // Sprites and labels share this layer, so their `order` values are compared with each other; a
    // label's default of 20 puts it over sprites of a lower order.
    r.sortingLayerName = Common::SortingLayerNames::Game;
    return r;
}

engine::TextRenderer& label(engine::Object* parent, const std::string& name, const std::string& value,
                            engine::Vec2 at, float fontSize, engine::Color color, engine::Vec2 box,
                            int order) {
    engine::Object* o = make(parent, name);
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto& t = o->addComponent<engine::TextRenderer>();
    t.text = value;
    t.font = kFont;
    t.fontSize = fontSize;
    t.color = color;
    t.rectSize = box;
    t.alignment = engine::TextAlignment::Center;
    t.outlineWidth = 0.12f;
    t.outlineColor = engine::Color::hex(0x1d3557);
    t.sortingLayerName = Common::SortingLayerNames::Game;
    t.sortingOrder = order;
    return t;
}

// Meant to be called once per object: each call adds another pulser and another handler. The event
// component, by contrast, is reused when the object already has one.
void pulseOnHover(engine::Object* o) {
    auto& pulser = o->addComponent<ScalePulser>();
    pulser.defaultScaleAmount = {0.08f, 0.08f, 0};
    pulser.defaultDuration = 0.8f;
    // The handler keeps a handle rather than the reference, so an event arriving after the pulser
    // is gone finds null and does nothing.
    auto handle = pulser.handle<ScalePulser>();
    o->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent.add(
        [handle](engine::Object*, KavoUtils::Events::MouseEventType type) {
            ScalePulser* p = handle.get();
            if (!p) return;
            if (type == KavoUtils::Events::MouseEventType::ENTER) p->startPulsating();
            if (type == KavoUtils::Events::MouseEventType::EXIT) p->endPulsating();
        });
}

engine::Canvas& canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::Object* o = scene.createObject(name);
    auto& c = o->addComponent<engine::Canvas>();
    c.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    c.sortingOrder = sortingOrder;
    return c;
}

engine::Object* panelObject(engine::Object* parent, const std::string& name, engine::Vec2 centre,
                            engine::Vec2 size) {
    engine::Object* o = make(parent, name);
    place(o, centre, size);
    return o;
}

engine::Image& image(engine::Object* parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                     engine::Color color, const std::string& spriteName) {
    engine::Object* o = make(parent, name);
    auto& img = o->addComponent<engine::Image>();
    place(o, centre, size);
    img.color = color;
    // Without a sprite name the image stays a plain block of `color`; callers pass the name
    // without the folder.
    if (!spriteName.empty()) img.sprite = engine::Resources::loadSprite("interface/" + spriteName);
    return img;
}

engine::Text& text(engine::Object* parent, const std::string& name, const std::string& value,
                   engine::Vec2 centre, engine::Vec2 size, int fontSize, engine::Color color,
                   engine::TextAlignment alignment) {
    engine::Object* o = make(parent, name);
    auto& t = o->addComponent<engine::Text>();
    place(o, centre, size);
    t.text = value;
    t.font = kFont;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    // Text never takes the pointer, so a press on a button's caption reaches the button's image
    // beneath it.
    t.raycastTarget = false;
    return t;
}

engine::Button& button(engine::Object* parent, const std::string& name, const std::string& caption,
                       engine::Vec2 centre, engine::Vec2 size, engine::Color color) {
    auto& img = image(parent, name, centre, size, color, "button");
    auto& b = img.object().addComponent<engine::Button>();
    // The caption is a child as large as the button, with its font at 45% of the height, cut to a
    // whole number: a height of 90 gives 40.5, so size 40. An empty caption creates no text
    // object.
    if (!caption.empty())
        text(&img.object(), name + "Text", caption, {0, 0}, size, static_cast<int>(size.y * 0.45f),
             engine::Color::white());
    return b;
}

engine::Slider& slider(engine::Object* parent, const std::string& name, engine::Vec2 centre,
                       engine::Vec2 size) {
    // The pointer area is as tall as a finger (96 px); the bar drawn inside it is thinner.
    auto& area = image(parent, name, centre, {size.x, 96}, engine::Color::clear());
    // The slider sits on the tall outer area. The bar, fill and handle inside it all give up
    // raycasts, so that presses land on this one object over its full height.
    auto& s = area.object().addComponent<engine::Slider>();
    auto& bar = image(&area.object(), name + "Bar", {0, 0}, size, engine::Color::hex(0xdee2e6));
    bar.raycastTarget = false;
    auto& fill = image(&bar.object(), name + "Fill", {0, 0}, size, engine::Color::hex(0x2dc653));
    fill.raycastTarget = false;
    // Replaces the centred layout from image(): the anchors go to opposite corners of the bar with
    // no extra size, so the fill spans the bar, with its pivot on the left edge.
    fill.rectTransform().set({0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto& handle = image(&bar.object(), name + "Handle", {0, 0}, {size.y * 1.6f, size.y * 1.6f},
                         engine::Color::white(), "badge");
    handle.raycastTarget = false;
    // Moves the handle's anchor from the bar's centre to the middle of its left edge. It is a
    // square 1.6 times the bar's height: a bar 30 high gets a 48 x 48 handle that stands out above
    // and below.
    handle.rectTransform().set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size.y * 1.6f, size.y * 1.6f});
    s.fillRect = fill.rectTransform().handle<engine::RectTransform>();
    s.handleRect = handle.rectTransform().handle<engine::RectTransform>();
    // The visible bar is the target graphic, since the area that holds the slider is transparent.
    s.targetGraphic = bar.handle<engine::Graphic>();
    return s;
}

// Lays out two 100-wide arrows at the ends with the value between them. For a width of 600 the
// arrows are centred at -250 and 250, their inner edges are at -200 and 200, and the value is 380
// wide, from -190 to 190, leaving 10 on either side. The width must exceed 220 for the value to
// have any room.
UI::TextOptionsUI& optionSelector(engine::Object* parent, const std::string& name, engine::Vec2 centre,
                                  float width) {
    engine::Object* o = panelObject(parent, name, centre, {width, 100});
    auto& options = o->addComponent<UI::TextOptionsUI>();
    auto& left =
        button(o, name + "Left", "<", {-width / 2 + 50, 0}, {100, 100}, engine::Color::hex(0x457b9d));
    auto& right =
        button(o, name + "Right", ">", {width / 2 - 50, 0}, {100, 100}, engine::Color::hex(0x457b9d));
    auto& value = text(o, name + "Value", "", {0, 0}, {width - 220, 90}, 40, engine::Color::hex(0x1d3557));
    // The selector works through these three handles, so they must be set before it is used; the
    // value text starts empty.
    options.LeftButton = left.handle<engine::Button>();
    options.RightButton = right.handle<engine::Button>();
    options.TextElement = value.handle<engine::Text>();
    return options;
}

}  // namespace KavoUtils::Interface::Widgets
