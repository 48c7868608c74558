/*
 * Builds the scene "Revista", a viewer for a two-page magazine, and registers it along with two
 * automation commands. buildRevista creates the objects in code: the spread with its tap zones,
 * the side buttons, the page field, the detail cover and the contents panel. It then passes their
 * handles to a VirtualRevista component, so the widgets have to exist before the viewer's fields
 * are filled. The list from readMagazineSpreads feeds both the contents entries and the viewer's
 * pages, which keeps the two in step. The viewer's Initialized event tells the loading monitor
 * that the scene is ready.
 */
#include "kavo/scenes/MagazineScenes.h"

#include <fstream>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/ScriptDriver.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/InterfaceSounds.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/interface/VoiceClipLoader.h"
#include "kavo/magazine/AreaLoader.h"
#include "kavo/magazine/DefaultAreaManager.h"
#include "kavo/magazine/VirtualRevista.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/scenes/InterfaceScenes.h"
#include "kavo/shell/Navigator.h"
#include "kavo/shell/SceneInitMonitor.h"

namespace KavoUtils::Interface {

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using Layers = Common::SortingLayerNames;
namespace VR = VirtualRevista;

// The layout, in world units (the view is 19.2 x 10.8, origin at its centre). The spread is
// centred on x = 0 as the page-area files expect; its images are 14 x 7 units.
constexpr float kSpreadY = -0.2f;
constexpr Vec2 kSpreadSize{14, 7};
// The side columns sit in the strip between the spread's edge at x = 7 and the view's edge at x =
// 9.6. The widest thing in them, the preview frame at 2.5 units, spans 7.05 to 9.55, so a larger
// spread or frame would make them overlap.
constexpr float kColumnX = 8.3f;

// Makes a square sprite whose collider has the same size, so the caption below it is not part of
// the tap area. It attaches no click action: the caller adds an event component or passes the
// object's handle to the viewer. An empty caption creates no label object.
Object* spriteButton(engine::Scene& scene, const std::string& name, const std::string& sprite, Vec2 at,
                     float size, const std::string& caption, const char* layer = Layers::Foreground,
                     int order = 0) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& r = o->addComponent<engine::SpriteRenderer>();
    r.sprite = engine::Resources::loadSprite(sprite);
    r.size = {size, size};
    r.sortingLayerName = layer;
    r.sortingOrder = order;
    o->addComponent<engine::BoxCollider2D>().setSize({size, size});
    if (!caption.empty()) {
        Object* label = Object::create(name + "Label", o);
        // The label is a child but is placed from the same coordinates as its parent, half the
        // sprite plus 0.25 below the centre. For size 1.3 at y = 2.2 the sprite ends at 1.55 and
        // the label is centred at 1.3; being 0.45 high, it starts just below the picture.
        label->transform().setPosition({at.x, at.y - size * 0.5f - 0.25f, 0});
        auto& t = label->addComponent<engine::TextRenderer>();
        t.text = caption;
        t.fontSize = 3.2f;
        t.rectSize = {2.6f, 0.45f};
        t.alignment = engine::TextAlignment::Center;
        t.color = Color::white();
        t.sortingLayerName = layer;
        t.sortingOrder = order + 1;
    }
    return o;
}

/// A full-screen dark cover that also takes every tap, so nothing below it reacts.
Object* tapCover(engine::Scene& scene, const std::string& name, Color color) {
    Object* o = scene.createObject(name);
    auto& r = o->addComponent<engine::ShapeRenderer>();
    r.size = {19.2f, 10.8f};
    r.color = color;
    r.sortingLayerName = Layers::Dialog;
    o->addComponent<engine::BoxCollider2D>().setSize({19.2f, 10.8f});
    o->addComponent<KavoUtils::Events::MouseEventSystem>();
    return o;
}

// Both anchors are the same point, so the size is absolute and does not stretch with the parent.
// The position is the offset from that point to the object's centre: anchor {0.5, 1}, position {0,
// -62} and height 88 give a box from 18 to 106 units below the parent's top edge.
Object* uiObject(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object* o = Object::create(name, parent);
    o->addComponent<engine::RectTransform>().set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return o;
}

// The label stretches over its parent, so it needs no position of its own and stays centred when
// the parent's size changes.
engine::Text& uiLabel(Object* parent, const std::string& name, const std::string& text, int size,
                      Color color) {
    Object* o = Object::create(name, parent);
    o->addComponent<engine::RectTransform>().stretch();
    auto& t = o->addComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = engine::TextAlignment::Center;
    t.color = color;
    // The text covers the whole parent; were it a pointer target, it would take the presses meant
    // for the button or field underneath.
    t.raycastTarget = false;
    return t;
}

// The Image is the coloured face and the label lies over it. No action is attached here; callers
// pass the returned button on to the component that reacts to it.
engine::Button& uiButton(Object* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                         Vec2 position, Vec2 size, Color color) {
    Object* o = uiObject(name, parent, anchor, position, size);
    o->addComponent<engine::Image>().color = color;
    auto& b = o->addComponent<engine::Button>();
    uiLabel(o, name + "Label", caption, 40, Color::white());
    return b;
}

/// "Chapter 2  ·  page 10" in the run's language.
std::string contentsEntry(int chapter, int page) {
    std::string t = InterfaceTexts::get("MAGAZINE_ENTRY");
    // Each mark is three characters long, hence the 3 in replace. Only its first occurrence is
    // replaced, and a text lacking a mark is left as it is, so a translation may reorder or omit
    // them. With chapter 2 and page 10, "{0} / {1}" becomes "2 / 10".
    for (const auto& [mark, n] : {std::pair{"{0}", chapter}, std::pair{"{1}", page}})
        if (const auto at = t.find(mark); at != std::string::npos) t.replace(at, 3, std::to_string(n));
    return t;
}

// Builds the scene from top to bottom in one pass. The detail cover and the contents panel are
// first filled and then switched off, so their children and handles exist before the viewer
// receives them.
void buildRevista(engine::Scene& scene) {
    Common::addMainCamera(scene, Color::hex(0x5b4636));

    // The loading screen stays until the viewer has shown its first spread.
    Object* monitorObject = scene.createObject("SCENE_INIT_MONITOR");
    // The object is inactive while the component is added, so the monitor wakes with Timeout
    // already set to 10 and not with its default.
    monitorObject->setActive(false);
    auto& monitor = monitorObject->addComponent<Navigation::SceneInitMonitor>();
    monitor.Timeout = 10;
    monitorObject->setActive(true);
    scene.createObject("MagazineSounds")->addComponent<InterfaceSounds>();

    Object* title = scene.createObject("Title");
    title->transform().setPosition({-6.2f, 4.65f, 0});
    auto& titleText = title->addComponent<engine::TextRenderer>();
    titleText.text = InterfaceTexts::get("MAGAZINE_TITLE");
    titleText.fontSize = 6;
    titleText.rectSize = {6, 0.9f};
    titleText.alignment = engine::TextAlignment::Left;
    titleText.color = Color::hex(0xffe8c2);

    Object* hint = scene.createObject("Hint");
    hint->transform().setPosition({0, -4.45f, 0});
    auto& hintText = hint->addComponent<engine::TextRenderer>();
    hintText.text = InterfaceTexts::get("MAGAZINE_HINT");
    hintText.fontSize = 4;
    hintText.rectSize = {12, 0.7f};
    hintText.alignment = engine::TextAlignment::Center;
    hintText.color = Color::hex(0xffe8c2);

    // The renderer gets a size but no sprite here; the viewer receives its handle and the folders
    // to load from. The fixed size keeps the spread aligned with the zones, which are computed
    // from the same constant.
    Object* spread = scene.createObject("DoublePage");
    spread->transform().setPosition({0, kSpreadY, 0});
    auto& spreadRenderer = spread->addComponent<engine::SpriteRenderer>();
    spreadRenderer.size = kSpreadSize;

    // The four zones: top and bottom half of the left page, then of the right page.
    std::vector<engine::Handle<Object>> zones;
    // The index sets the place: i < 2 is the left page, and an even i is the upper half. With a 14
    // x 7 spread centred at y = -0.2, the centres are (-3.5, 1.55), (-3.5, -1.95), (3.5, 1.55) and
    // (3.5, -1.95). The viewer gets the zones as a plain list, so their order is part of the
    // contract.
    for (int i = 0; i < 4; ++i) {
        Object* z = scene.createObject("PageZone" + std::to_string(i));
        const float x = (i < 2 ? -1.f : 1.f) * kSpreadSize.x / 4;
        const float y = kSpreadY + (i % 2 == 0 ? 1.f : -1.f) * kSpreadSize.y / 4;
        z->transform().setPosition({x, y, 0});
        z->addComponent<engine::BoxCollider2D>().setSize({kSpreadSize.x / 2, kSpreadSize.y / 2});
        zones.push_back(z->handle());
    }

    // A white rectangle slightly larger than the image forms the border: 2.5 against 2.3 leaves
    // 0.1 on each side. The image is a child of the frame, so switching the frame off hides both,
    // and its order of 1 draws it over the rectangle.
    Object* previewFrame = scene.createObject("PreviewFrame");
    previewFrame->transform().setPosition({kColumnX, 2.2f, 0});
    auto& frameShape = previewFrame->addComponent<engine::ShapeRenderer>();
    frameShape.size = {2.5f, 1.95f};
    frameShape.color = Color::white();
    frameShape.sortingLayerName = Layers::Foreground;
    Object* previewImage = Object::create("PreviewImage", previewFrame);
    previewImage->transform().setPosition({kColumnX, 2.2f, 0});
    auto& previewRenderer = previewImage->addComponent<engine::SpriteRenderer>();
    previewRenderer.size = {2.3f, 1.725f};
    previewRenderer.sortingLayerName = Layers::Foreground;
    previewRenderer.sortingOrder = 1;

    // The columns mirror each other: the chapter buttons share y = 0.2 and the page buttons y =
    // -1.9, while the contents button on the left faces the preview on the right.
    Object* contentOpen = spriteButton(scene, "ContentOpenButton", "magazine/ui/contents", {-kColumnX, 2.2f},
                                       1.3f, InterfaceTexts::get("CONTENTS_TITLE"));
    Object* prevChapter = spriteButton(scene, "PrevChapterButton", "magazine/ui/chapter_prev",
                                       {-kColumnX, 0.2f}, 1.2f, InterfaceTexts::get("CHAPTER_WORD"));
    Object* nextChapter = spriteButton(scene, "NextChapterButton", "magazine/ui/chapter_next",
                                       {kColumnX, 0.2f}, 1.2f, InterfaceTexts::get("CHAPTER_WORD"));
    Object* prev = spriteButton(scene, "PrevButton", "magazine/ui/prev", {-kColumnX, -1.9f}, 1.5f,
                                InterfaceTexts::get("BACK"));
    Object* next = spriteButton(scene, "NextButton", "magazine/ui/next", {kColumnX, -1.9f}, 1.5f,
                                InterfaceTexts::get("NEXT"));
    Object* close = spriteButton(scene, "CloseButton", "magazine/ui/close", {8.9f, 4.75f}, 0.95f, "");
    // Each button says its name on hover and on a finger's press, as the other screens' do.
    std::vector<std::string> voiced;
    for (Object* button : {contentOpen, prevChapter, nextChapter, prev, next, close}) {
        // The clip name comes from the object's name, for example "magazinePrevButton", and the
        // same string goes into the loader's list below. Renaming a button object therefore also
        // changes which voice clip is asked for.
        button->addComponent<NameSayer>().clipName = "magazine" + button->name();
        voiced.push_back("magazine" + button->name());
    }
    Object* voicesObject = scene.createObject("MagazineVoices");
    auto& voices = voicesObject->addComponent<VoiceClipLoader>();
    voices.names = voiced;
    voices.folder = voiceFolder();
    // Closing is the one button action wired up in this scene; the other sprite buttons are handed
    // to the viewer as handles. The type check matters because the event also reports other
    // pointer events, and those must not leave the scene.
    close->addComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent.add(
        [](Object*, KavoUtils::Events::MouseEventType type) {
            if (type == KavoUtils::Events::MouseEventType::CLICK)
                Navigation::Navigator::getInstance().LoadLevel("Interface");
        });

    // The page number: a text field at the top, inside a holder the area loader hides.
    Object* pageCanvas = scene.createObject("PageNumberCanvas");
    // Order 1 keeps the page number below the contents canvas, which uses 5.
    pageCanvas->addComponent<engine::Canvas>().sortingOrder = 1;
    Object* holder = uiObject("PageNumberHolder", pageCanvas, {0.5f, 1}, {0, -62}, {420, 88});
    holder->addComponent<engine::Image>().color = Color::hex(0x3d2e23, 0.85f);
    Object* pageLabel = uiObject("PageLabel", holder, {0, 0.5f}, {95, 0}, {170, 70});
    auto& pageLabelText = pageLabel->addComponent<engine::Text>();
    pageLabelText.text = InterfaceTexts::get("PAGE");
    pageLabelText.fontSize = 40;
    pageLabelText.alignment = engine::TextAlignment::Center;
    pageLabelText.color = Color::hex(0xffe8c2);
    pageLabelText.raycastTarget = false;
    // Measured in the 420-unit holder, the label fills 10 to 180 and the field 200 to 400. This
    // leaves a gap of 20 between them and the same margin at the right edge.
    Object* fieldObject = uiObject("PageNumberField", holder, {1, 0.5f}, {-120, 0}, {200, 66});
    fieldObject->addComponent<engine::Image>().color = Color::white();
    auto& field = fieldObject->addComponent<engine::InputField>();
    // Four characters allow page numbers up to 9999.
    field.characterLimit = 4;
    field.textComponent =
        uiLabel(fieldObject, "PageNumberText", "", 44, Color::hex(0x222222)).handle<engine::Text>();

    // The full-screen detail image with its back button.
    Object* detailHolder = tapCover(scene, "DetailViewHolder", Color::hex(0x101018, 0.92f));
    // The image is 12 x 9 around y = -0.3, so it reaches from x = -6 to 6. The back button,
    // centred at x = -8.6 and 1.1 wide, lies beside it and not on top of it.
    Object* detailImage = Object::create("DetailView", detailHolder);
    detailImage->transform().setPosition({0, -0.3f, 0});
    auto& detailRenderer = detailImage->addComponent<engine::SpriteRenderer>();
    detailRenderer.size = {12, 9};
    detailRenderer.sortingLayerName = Layers::Dialog;
    detailRenderer.sortingOrder = 1;
    Object* back = spriteButton(scene, "DetailBackButton", "magazine/ui/back", {-8.6f, 4.6f}, 1.1f, "",
                                Layers::Dialog, 2);
    // spriteButton creates top-level objects, so the button is moved under the cover afterwards.
    // Without this it would stay visible when the cover is switched off.
    back->setParent(detailHolder);
    detailHolder->setActive(false);

    // The table of contents: a cover that takes taps, and the entries on a canvas above it.
    const std::vector<MagazineSpread> spreads = readMagazineSpreads();
    Object* content = tapCover(scene, "Content", Color::hex(0x000000, 0.6f));
    Object* contentCanvas = Object::create("ContentCanvas", content);
    contentCanvas->addComponent<engine::Canvas>().sortingOrder = 5;
    Object* panel = uiObject("ContentPanel", contentCanvas, {0.5f, 0.5f}, {0, 40}, {860, 720});
    panel->addComponent<engine::Image>().color = Color::hex(0xfdfaf3);
    Object* panelTitle = uiObject("ContentTitle", panel, {0.5f, 1}, {0, -70}, {700, 90});
    auto& panelTitleText = panelTitle->addComponent<engine::Text>();
    panelTitleText.text = InterfaceTexts::get("CONTENTS_TITLE");
    panelTitleText.fontSize = 64;
    panelTitleText.alignment = engine::TextAlignment::Center;
    panelTitleText.color = Color::hex(0x5a4a3a);
    panelTitleText.raycastTarget = false;
    const unsigned chapterColours[] = {0xe07a2f, 0x3f9a4a, 0x2f73c0, 0x8a4fc0};
    std::vector<engine::Handle<VR::ContentButton>> entries;
    std::vector<int> chapterPages;
    for (const MagazineSpread& s : spreads) {
        // A chapter of 0 marks a spread on which no chapter begins. The check also keeps (chapter
        // - 1) % 4 below from going negative, and keeps front() off an empty list.
        if (s.chapter <= 0 || s.pageNumbers.empty()) continue;
        const int page = s.pageNumbers.front();
        chapterPages.push_back(page);
        // Counts the entries made so far and not the spreads, so skipped spreads leave no gaps.
        // Entries fall at -190, -310, -430 and so on, each 96 high with 24 between them. The panel
        // is 720 high, so a fifth entry, ending at -718, is the last that fits.
        const float y = -190.f - 120.f * static_cast<float>(entries.size());
        auto& b = uiButton(panel, "ContentEntry" + std::to_string(s.chapter), contentsEntry(s.chapter, page),
                           {0.5f, 1}, {0, y}, {700, 96}, Color::hex(chapterColours[(s.chapter - 1) % 4]));
        auto& entry = b.object().addComponent<VR::ContentButton>();
        // Despite its name, this holds the page number printed in the entry, not a position in the
        // list of spreads. The same number goes into chapterPages, so both lists run in file
        // order.
        entry.chapterPageIndex = page;
        entry.button = b.handle<engine::Button>();
        entries.push_back(entry.handle<VR::ContentButton>());
    }
    // The close button sits below the spread, where no zone or area lies, so the releasing tap
    // reaches nothing once the panel has gone.
    auto& contentClose = uiButton(contentCanvas, "ContentCloseButton", InterfaceTexts::get("CLOSE"),
                                  {0.5f, 0}, {0, 100}, {320, 84}, Color::hex(0xe63946));
    // Switching off the cover also hides the canvas, the panel and the close button, since they
    // are all its descendants.
    content->setActive(false);

    // From here on nothing visible is created: the viewer is given handles to everything above. A
    // widget added to the scene has no effect on the viewer until its handle is assigned here.
    Object* viewerObject = scene.createObject("VirtualRevista");
    auto& viewer = viewerObject->addComponent<VR::VirtualRevista>();
    viewer.imageType = VR::ImageType::PNG;
    viewer.pageColliders = zones;
    viewer.doublePageRenderer = spreadRenderer.handle<engine::SpriteRenderer>();
    viewer.previewImage = previewRenderer.handle<engine::SpriteRenderer>();
    viewer.previewFrame = previewFrame->handle();
    viewer.pageNumberField = field.handle<engine::InputField>();
    // The page and chapter buttons are passed as lists, so further buttons for the same action can
    // be added beside these.
    viewer.nextBtn = {next->handle()};
    viewer.prevBtn = {prev->handle()};
    viewer.nextChapterBtns = {nextChapter->handle()};
    viewer.prevChapterBtns = {prevChapter->handle()};
    viewer.chapterPageNumbers = chapterPages;
    viewer.content = content->handle();
    viewer.contentButtons = entries;
    viewer.contentCloseButton = contentClose.handle<engine::Button>();
    viewer.contentOpenButton = contentOpen->handle();
    viewer.detailViewHolder = detailHolder->handle();
    viewer.detailView = detailRenderer.handle<engine::SpriteRenderer>();
    viewer.detailViewBackButton = back->handle();
    viewer.doubleLocationInResources = "revista/spreads/";
    viewer.detailLocationInResources = "revista/";
    // The pages of another language lie in their own folder, with the Romanian ones as fallback.
    if (const std::string lang = LanguageProvider::currentLanguageCode(); lang != "ro") {
        // A code such as "en" gives "revista/en/spreads/" and "revista/en/". For "ro" both fields
        // keep their defaults, and the base folders set above are used alone.
        viewer.languageDoubleLocation = "revista/" + lang + "/spreads/";
        viewer.languageDetailLocation = "revista/" + lang + "/";
    }
    // One definition per spread in file order, carrying just the page numbers. Where chapters
    // begin reaches the viewer separately, through chapterPageNumbers.
    for (const MagazineSpread& s : spreads) {
        VR::PageDefinition def;
        def.pageNumbers = s.pageNumbers;
        viewer.pages.push_back(std::move(def));
    }
    // The callback captures a handle instead of a reference to the monitor, and tests it before
    // use, so a monitor that no longer exists when the event fires is simply skipped.
    auto monitorHandle = monitor.handle<Navigation::SceneInitMonitor>();
    viewer.Initialized.add([monitorHandle] {
        if (auto* m = monitorHandle.get()) m->InitDone();
    });

    Object* managerObject = scene.createObject("AreaManager");
    auto& manager = managerObject->addComponent<VR::Areas::DefaultAreaManager>();
    manager.JsonPath = "revista/Areas";
    Object* loaderObject = scene.createObject("AreaLoader");
    auto& loader = loaderObject->addComponent<VR::Assets::AreaLoader>();
    // The loader joins the viewer to the area manager, so it is created after both. It also gets
    // the close button's object.
    loader.revista = viewer.handle<VR::VirtualRevista>();
    loader.areaManager = manager.handle<VR::Areas::DefaultAreaManager>();
    loader.gameCloseButton = close->handle();
}

}  // namespace

// Each row holds the left page, the right page and the chapter, separated by whitespace; anything
// after the third number is ignored. "10 11 2" becomes pages 10 and 11 with chapter 2 opening on
// page 10. The spreads keep the order of the file.
std::vector<MagazineSpread> readMagazineSpreads() {
    std::vector<MagazineSpread> spreads;
    const std::string file = engine::Resources::findFile("magazine/spreads", {".tsv"});
    std::ifstream in(file);
    if (file.empty() || !in) {
        engine::Console::error("Revista: the magazine's spread list magazine/spreads.tsv is missing");
        return spreads;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and # comments are skipped, so the number in an error message
        // matches the line in the file.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        int left = 0, right = 0, chapter = 0;
        // The right page must follow the left directly, so "10 12 2" is rejected, as is a row
        // lacking the chapter column. One bad row is logged and skipped, and the rest still load.
        if (!(row >> left >> right >> chapter) || left < 0 || right != left + 1) {
            engine::Console::error("Revista: magazine/spreads.tsv line " + std::to_string(lineNumber) +
                                   " is not a spread; skipped");
            continue;
        }
        spreads.push_back({{left, right}, chapter});
    }
    return spreads;
}

// The builder is local to this source file, so other code reaches the scene by the name "Revista".
void registerMagazineScenes() {
    engine::SceneManager::registerScene("Revista", buildRevista);
}

// Both commands take exactly one argument. They return an empty string on success and a message
// for the failure.
void registerMagazineScriptCommands() {
    engine::ScriptDriver::addCommand("type", 1, 1, [](const std::vector<std::string>& args) -> std::string {
        engine::Input::injectText(args[0]);
        return "";
    });
    engine::ScriptDriver::addCommand(
        "expect-page", 1, 1, [](const std::vector<std::string>& args) -> std::string {
            auto* viewer = engine::SceneManager::activeScene().findComponent<VR::VirtualRevista>();
            if (!viewer) return "no magazine is open";
            const int page = viewer->CurrentPageNumber();
            // The comparison is between texts, so the argument has to be written as std::to_string
            // prints it: "8" matches page 8, "08" does not.
            if (std::to_string(page) != args[0])
                return "the magazine shows page " + std::to_string(page) + ", not " + args[0];
            return "";
        });
}

}  // namespace KavoUtils::Interface
