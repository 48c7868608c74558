/*
 * Builds a demonstration scene in code and makes its controls respond. registerGalleryScene()
 * hands build() to the scene manager, and build() creates the camera, sprites, line, world texts
 * and canvas, then adds a GalleryController. The controller receives no references from build():
 * start() finds the button, slider and slider label by object name and connects callbacks, while
 * update() looks up the link text on a mouse press. Object names are therefore a contract between
 * the two halves, and renaming one in build() means changing the matching lookup.
 */
#include "engine/samples/GalleryScene.h"

#include <cstdio>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace engine::samples {

namespace {

constexpr Color kBackground = {0.2f, 0.33f, 0.47f, 1};
constexpr Color kButtonIdle = {0.15f, 0.7f, 0.3f, 1};
constexpr Color kButtonOn = {0.95f, 0.55f, 0.1f, 1};

// Puts a sprite in the world and returns its renderer by reference, so a caller can set a tint or
// an effect in the same statement.
SpriteRenderer& sprite(Scene& scene, const char* name, const char* spriteName, Vec3 at, const char* layer,
                       int order = 0) {
    Object* o = scene.createObject(name);
    o->transform().setPosition(at);
    auto& sr = o->addComponent<SpriteRenderer>();
    sr.sprite = Resources::loadSprite(spriteName);
    sr.sortingLayerName = layer;
    sr.sortingOrder = order;
    return sr;
}

Object* uiObject(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    Object* o = Object::create(name, parent);
    auto& rt = o->addComponent<RectTransform>();
    rt.set(anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
    return o;
}

// Starts as a child stretched over its parent, with anchors from 0 to 1 and no extra size; callers
// that want another place reset the RectTransform.
Text& label(Object* parent, const char* name, const std::string& text, int size, TextAlignment alignment) {
    Object* o = uiObject(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& t = o->addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    // The label lies on top of its control, so it opts out of raycasts to leave the pointer to the
    // control beneath.
    t.raycastTarget = false;
    return t;
}

void build(Scene& scene) {
    // Names run from back to front, and the layer strings given to the renderers below must match
    // one of them.
    SortingLayers::set({"Background", "Default", "Middle", "Foreground"});

    Object* cam = scene.createObject("Main Camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>().background = kBackground;

    // Three sorting layers, created front to back so that creation order alone would be wrong.
    sprite(scene, "LayerFront", "engine/gallery/red", {-7, 3, 0}, "Foreground");
    sprite(scene, "LayerMiddle", "engine/gallery/green", {-6.5f, 2.5f, 0}, "Middle");
    sprite(scene, "LayerBack", "engine/gallery/blue", {-6, 2, 0}, "Background");

    sprite(scene, "Tinted", "engine/gallery/white", {-3, 3, 0}, "Default").color = {1, 0.5f, 0, 1};

    auto& outlined = sprite(scene, "Outlined", "engine/gallery/star", {0, 3, 0}, "Default");
    outlined.effects.outline = true;
    outlined.effects.outlineColor = Color::white();
    outlined.effects.outlineWidth = 6;
    sprite(scene, "Negative", "engine/gallery/fish", {3, 3, 0}, "Default").effects.negative = true;
    auto& ball = sprite(scene, "EffectTint", "engine/gallery/ball", {6, 3, 0}, "Default");
    ball.effects.tint = true;
    ball.effects.tintColor = {0.3f, 0.3f, 1, 1};
    ball.effects.amount = 0.6f;
    if (auto atlas = Resources::loadAtlas("engine/gallery/cells")) {
        Object* o = scene.createObject("AtlasSprite");
        o->transform().setPosition({8.4f, 3, 0});
        o->addComponent<SpriteRenderer>().sprite = atlas->getSprite("cyan");
    }

    Object* line = scene.createObject("Line");
    auto& lr = line->addComponent<LineRenderer>();
    lr.points = {{-8.5f, -1.5f}, {-6.5f, -0.5f}, {-4.5f, -1.5f}, {-6.5f, -3}};
    lr.loop = true;
    lr.width = 0.12f;
    lr.color = Color::hex(0xffee55);
    lr.sortingLayerName = "Foreground";

    Object* title = scene.createObject("DiacriticsText");
    title->transform().setPosition({0, 0.6f, 0});
    auto& text = title->addComponent<TextRenderer>();
    text.text = "ș ț ă î â Ș Ț Ă Î Â";
    text.fontSize = 9;
    text.rectSize = {12, 1.6f};
    text.alignment = TextAlignment::Center;
    text.outlineWidth = 0.15f;
    text.outlineColor = Color::hex(0x102030);

    Object* linkText = scene.createObject("LinkText");
    linkText->transform().setPosition({3.5f, -1.2f, 0});
    auto& lt = linkText->addComponent<TextRenderer>();
    // The id inside the tag, site, is what linkAt() returns for a press on the two linked words,
    // and update() stores it in lastLink.
    lt.text = "Vezi <link=site>pagina noastră</link>!";
    lt.font = "LiberationSans-Bold";
    lt.fontSize = 5;
    lt.rectSize = {8, 1};
    lt.alignment = TextAlignment::Left;
    lt.color = Color::hex(0xffffaa);

    // The UI, an overlay canvas in reference pixels.
    Object* canvasObject = scene.createObject("Canvas");
    auto& canvas = canvasObject->addComponent<Canvas>();
    canvas.sortingOrder = 10;

    // start() needs objects named Button and Slider and connects nothing if either is absent.
    Object* buttonObject = uiObject("Button", canvasObject, {0.5f, 0}, {0.5f, 0}, {-420, 140}, {320, 110});
    auto& buttonImage = buttonObject->addComponent<Image>();
    buttonImage.color = kButtonIdle;
    auto& button = buttonObject->addComponent<Button>();
    label(buttonObject, "ButtonLabel", "Apasă aici", 40, TextAlignment::Center);

    Object* sliderObject = uiObject("Slider", canvasObject, {0.5f, 0}, {0.5f, 0}, {180, 140}, {500, 40});
    sliderObject->addComponent<Image>().color = Color::hex(0x223344);
    // The fill's right anchor, the handle's anchors, the starting value and the label all say a
    // quarter, so the picture agrees before the first change. Alter them together.
    Object* fill = uiObject("Fill", sliderObject, {0, 0}, {0.25f, 1}, {0, 0}, {0, 0});
    fill->getComponent<RectTransform>()->pivot = {0, 0.5f};
    fill->addComponent<Image>().color = Color::hex(0x55ccff);
    fill->getComponent<Image>()->raycastTarget = false;
    Object* handleArea = uiObject("HandleArea", sliderObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Object* handle = uiObject("Handle", handleArea, {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0}, {40, 70});
    handle->addComponent<Image>().color = Color::white();
    auto& slider = sliderObject->addComponent<Slider>();
    slider.fillRect = fill->getComponent<RectTransform>()->handle<RectTransform>();
    slider.handleRect = handle->getComponent<RectTransform>()->handle<RectTransform>();
    slider.setValueWithoutNotify(0.25f);
    Text& sliderLabel = label(sliderObject, "SliderLabel", "25%", 32, TextAlignment::Left);
    // Moves the label off the slider: both x anchors sit on the right edge, the pivot is the
    // label's left side, and it begins 30 further right with a width of 160.
    sliderLabel.object().getComponent<RectTransform>()->set({1, 0}, {1, 1}, {0, 0.5f}, {30, 0}, {160, 0});

    Object* fieldObject = uiObject("InputField", canvasObject, {0.5f, 0}, {0.5f, 0}, {700, 140}, {360, 70});
    fieldObject->addComponent<Image>().color = Color::white();
    auto& field = fieldObject->addComponent<InputField>();
    Text& fieldText = label(fieldObject, "FieldText", "", 36, TextAlignment::Left);
    fieldText.color = Color::black();
    Text& placeholder = label(fieldObject, "Placeholder", "Numele tău", 36, TextAlignment::Left);
    placeholder.color = {0.5f, 0.5f, 0.5f, 1};
    for (Text* t : {&fieldText, &placeholder})
        t->object().getComponent<RectTransform>()->sizeDelta = {-24, 0};
    field.textComponent = fieldText.handle<Text>();
    field.placeholder = placeholder.handle<Graphic>();
    field.characterLimit = 16;

    Text& bestFit =
        label(canvasObject, "BestFitText", "Text potrivit în cutie: ăâîșț", 80, TextAlignment::Center);
    bestFit.object().getComponent<RectTransform>()->set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {700, 60});
    // The requested size of 80 cannot fit a box 60 high, so the fitting range of 10 to 80 has to
    // bring it down.
    bestFit.bestFit = true;
    bestFit.minSize = 10;
    bestFit.maxSize = 80;

    auto& controller = scene.createObject("Gallery")->addComponent<GalleryController>();
    (void)controller;
    (void)button;
    (void)slider;
    (void)field;
}

}  // namespace

void GalleryController::start() {
    Object* buttonObject = Object::find("Button");
    Object* sliderObject = Object::find("Slider");
    Object* sliderLabel = Object::find("SliderLabel");
    // The label is optional: without it the slider still updates sliderValue, and the callback's
    // empty handle skips the text.
    if (!buttonObject || !sliderObject) return;
    // The callbacks hold handles, not raw pointers, and test them before use, since a click or
    // slide could come after an object is gone.
    auto self = handle<GalleryController>();
    auto image = buttonObject->getComponent<Image>()->handle<Image>();
    buttonObject->getComponent<Button>()->onClick.add(
        [self, image] {
            if (!self) return;
            ++self->clicks;
            // Odd counts show the on colour: the first click turns it on, the second goes back to
            // idle.
            if (Image* i = image.get()) i->color = (self->clicks % 2) ? kButtonOn : kButtonIdle;
        },
        this);
    Handle<Text> labelText = sliderLabel ? sliderLabel->getComponent<Text>()->handle<Text>() : Handle<Text>();
    Slider* slider = sliderObject->getComponent<Slider>();
    // The callback reports later moves, so the starting 0.25 is copied here; otherwise sliderValue
    // would read 0 until the slider moved.
    sliderValue = slider->value();
    slider->onValueChanged.add(
        [self, labelText](float v) {
            if (!self) return;
            self->sliderValue = v;
            char buf[16];
            // Adding 0.5 before the cast rounds to the nearest percent: 0.256 gives 26.1 and
            // prints 26%.
            std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(v * 100 + 0.5f));
            if (Text* t = labelText.get()) t->text = buf;
        },
        this);
}

void GalleryController::update() {
    // Presses on the UI belong to the UI; the rest may hit the link in the world text.
    if (!Input::getMouseButtonDown(0) || UI::pointerOverUI()) return;
    // The lookups run after the press test, so idle frames skip them, and a scene lacking the text
    // or a camera ignores the press.
    Object* linkText = Object::find("LinkText");
    Camera* cam = Camera::main();
    if (!linkText || !cam) return;
    const std::string id =
        linkText->getComponent<TextRenderer>()->linkAt(cam->screenToWorld(Input::mousePosition()));
    // An empty id means the press hit no link; lastLink keeps its earlier value.
    if (id.empty()) return;
    lastLink = id;
    Console::log("Gallery: link '" + id + "' pressed");
}

void registerGalleryScene() {
    SceneManager::registerScene(kGallerySceneName, build);
}

}  // namespace engine::samples
