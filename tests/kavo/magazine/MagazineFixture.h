/*
 * Builds a small book viewer out of engine objects and drives it frame by frame. A test describes
 * the book in a MagazineOptions, usually through with(), and hands it to open(), which writes the
 * PNG files, registers build() as the scene's builder and loads the scene. Area files go to disk
 * before open() in the tests that use them. From then on a test acts through type(), send() and
 * pointAt() and reads the outcome through the lookup helpers, which search the active scene again
 * on each call and so hold no pointers across scenes.
 */
#pragma once
// A small magazine scene over images written into a fresh contents folder, for the viewer and
// page-area tests.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/magazine/AreaLoader.h"
#include "kavo/magazine/ClickablePageArea.h"
#include "kavo/magazine/DefaultAreaManager.h"
#include "kavo/magazine/VirtualRevista.h"
#include "support/Headless.h"

namespace magtest {

namespace VR = KavoUtils::Interface::VirtualRevista;
using KavoUtils::Events::MouseEventProccessor;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

struct MagazineOptions {
    /// Spreads firstPage-(firstPage+1), ... `spreads` of them.
    int firstPage = 0;
    // With the defaults the last spread is 40-41, because the left page is firstPage + 2 * s and s
    // ends at 20.
    int spreads = 21;
    std::vector<int> chapters;
    /// Spread images ("12-13") not written.
    std::set<std::string> missingSpreads;
    /// Detail images written ("12_1"); every p_1 and p_2 when empty and `allDetails` is set.
    std::set<std::string> details;
    // Wins over `details`: open() writes both images of each page when this is set, even if the
    // set names only a few.
    bool allDetails = false;
    /// Adds the area manager and loader, reading "<scene>/Areas".
    bool withAreas = false;
    /// Images from this sprite atlas instead of the resource folders.
    std::string atlas;
    /// Spread and detail images written in an English folder too ("mag/en/spreads/",
    /// "<folder>/en/"); the viewer looks there first when either is given.
    std::set<std::string> englishSpreads, englishDetails;
};

/// Options with only the named fields changed: with([](MagazineOptions& o) { o.spreads = 4; }).
template <class F>
MagazineOptions with(F set) {
    // The callable has to take its argument by reference; one that took it by value would change a
    // copy, and the defaults would be returned.
    MagazineOptions o;
    set(o);
    return o;
}

class MagazineTest : public kavotest::HeadlessTest {
protected:
    /// The scene's name; its lower-case form is the folder of the detail images.
    std::string sceneName = "Revista1";
    // Set by hand and not computed from sceneName, so a fixture that changes one has to change the
    // other as well, before open().
    std::string folder = "revista1";
    kavotest::TempDir contents;
    // The contents path is shared by the whole process, so the previous value is kept here and put
    // back after each test.
    std::string originalContents;

    void SetUp() override {
        HeadlessTest::SetUp();
        // Set before a scene is built, because build() puts the detail holder on the Dialog layer
        // by its name.
        engine::SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        // Read before the path is replaced; in the other order the temporary folder would be saved
        // as the original.
        originalContents = engine::Paths::contentsPath();
        engine::Paths::setContentsPath(contents.str());
    }
    void TearDown() override {
        // The base tears down first, so whatever it shuts down still sees the temporary folder as
        // the contents path.
        HeadlessTest::TearDown();
        engine::Paths::setContentsPath(originalContents);
    }

    // `relative` carries no extension, and missing parent folders are created. A failed save marks
    // the test as failed but only leaves this helper; the caller goes on.
    void writePng(const std::string& relative, int w, int h, engine::Color c) {
        const auto path = contents.path() / (relative + ".png");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::Bitmap(w, h, c).savePng(path.string()));
    }
    void writeText(const std::string& relative, const std::string& text) {
        const auto path = contents.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given, without newline translation. The temporary stream
        // closes at the end of the statement, so the file is complete when the method returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    /// An area file for the spread of `leftPage`.
    void writeAreas(int leftPage, const std::string& json) {
        // Page 12 gives "revista1/Areas/Page12.json", inside the folder that build() sets as the
        // manager's JsonPath.
        writeText(folder + "/Areas/Page" + std::to_string(leftPage) + ".json", json);
    }

    /// Writes the images and opens the scene; the viewer has started when it returns.
    void open(const MagazineOptions& o) {
        for (int s = 0; s < o.spreads; ++s) {
            // For firstPage 0 and s = 6 the left page is 12 and the name "12-13", the form that
            // the spread sets in the options have to use.
            const int left = o.firstPage + 2 * s;
            const std::string name = std::to_string(left) + "-" + std::to_string(left + 1);
            // Only the image is left out: build() still defines the spread's pages, so the viewer
            // knows a spread that has no picture.
            if (!o.missingSpreads.count(name))
                writePng("mag/spreads/" + name, 140, 70, engine::Color::hex(0x102030 + s));
            // Adding s gives each spread its own colour value, and the other base value sets the
            // English images apart from the default ones.
            if (o.englishSpreads.count(name))
                writePng("mag/en/spreads/" + name, 140, 70, engine::Color::hex(0x203010 + s));
            // Spread 12-13 yields the names 12_1, 12_2, 13_1 and 13_2. A name in the options
            // outside this pattern, such as "2_9", or for a page beyond the last spread is
            // silently not written.
            for (int p = left; p <= left + 1; ++p)
                for (int n = 1; n <= 2; ++n) {
                    const std::string detail = std::to_string(p) + "_" + std::to_string(n);
                    if (o.allDetails || o.details.count(detail))
                        writePng(folder + "/" + detail, 40, 30, engine::Color::hex(0xff0000));
                    if (o.englishDetails.count(detail))
                        writePng(folder + "/en/" + detail, 40, 30, engine::Color::hex(0x00ff00));
                }
        }
        engine::Resources::reset();
        // Stored before the scene loads, because build() takes only the scene and reads this
        // member for everything else.
        options = o;
        // The lambda captures `this`, so the registered builder may run only while the fixture is
        // alive.
        engine::SceneManager::registerScene(sceneName, [this](engine::Scene& s) { build(s); });
        engine::SceneManager::loadScene(sceneName);
        // The viewer needs frames to start. A failing assert below leaves open() alone, so the
        // test body would still run on.
        runtime->stepFrames(3);
        ASSERT_NE(viewer(), nullptr);
        ASSERT_TRUE(viewer()->isInitialized);
    }

    VR::VirtualRevista* viewer() const {
        return engine::SceneManager::activeScene().findComponent<VR::VirtualRevista>(true);
    }
    // Null when the scene was opened without withAreas.
    VR::Assets::AreaLoader* loader() const {
        return engine::SceneManager::activeScene().findComponent<VR::Assets::AreaLoader>(true);
    }
    engine::InputField* field() const { return viewer()->pageNumberField.get(); }
    // Returns the first match in root order, so the names in the scene should be unique. The root
    // itself counts as a match, and inactive objects are found too; the tests rely on both when
    // they check that PreviewFrame is hidden.
    engine::Object* object(const std::string& name) const {
        for (const auto& root : engine::SceneManager::activeScene().roots())
            if (engine::Object* o = root->findInChildren(name)) return o;
        return nullptr;
    }
    /// Delivers an event to the object's mouse-event component, as the processor would.
    void send(const std::string& name, MouseEventType type) {
        // Goes straight to the component, so neither the pointer position nor a collider matters.
        // build() gives a MouseEventSystem only to the detail holder; for a button such as "Next"
        // it has to have been added by the time the viewer has started.
        engine::Object* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        auto* events = o->getComponent<MouseEventSystem>();
        ASSERT_NE(events, nullptr) << name;
        events->dispatchMouse(type);
    }
    /// Types into the page number field and ends the edit, as a user does.
    void type(const std::string& text) {
        // The text is set while the field is active, so that deactivate() ends the edit with the
        // new number in place. Either page of a spread will do: "13" opens 12-13.
        field()->activate();
        field()->setText(text);
        field()->deactivate();
    }
    /// The page number the field shows.
    std::string shown() const { return field()->text(); }
    /// The left page of the spread on screen.
    int currentLeftPage() const {
        // front() is the left page because build() stores the pair in that order; index 6 gives 12
        // when firstPage is 0.
        return viewer()->pages[viewer()->currentDefinitionIndex].pageNumbers.front();
    }
    int areaObjectCount() const {
        int n = 0;
        // Destroyed objects that are still listed are left out. rfind with position 0 can match
        // only at the start of the name, which makes it a prefix test.
        for (const auto& root : engine::SceneManager::activeScene().roots())
            if (!root->isDestroyed() && root->name().rfind("ClickableArea_", 0) == 0) ++n;
        return n;
    }
    void pointAt(engine::Vec2 world) {
        // Input works in screen coordinates, so the point goes through the main camera. The tests
        // step a frame afterwards for the move to be noticed.
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen(world));
    }

    MagazineOptions options;

private:
    // `at` is the centre of the box, so a collider of size {1, 1} reaches half a unit to each
    // side.
    engine::Object* box(engine::Scene& s, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
        engine::Object* o = s.createObject(name);
        o->transform().setPosition({at.x, at.y, 0});
        o->addComponent<engine::BoxCollider2D>().setSize(size);
        return o;
    }

    void build(engine::Scene& s) {
        engine::Object* cam = s.createObject("Main Camera");
        cam->addComponent<engine::Camera>();
        cam->addComponent<KavoUtils::Common::KAVOCam>();

        engine::Object* spread = s.createObject("DoublePage");
        auto& spreadRenderer = spread->addComponent<engine::SpriteRenderer>();
        std::vector<engine::Handle<engine::Object>> zones;
        // Zones 0 and 1 are the upper and lower left, 2 and 3 the upper and lower right. Zone 0
        // sits at (-3.5, 1.75) and covers x from -7 to 0 and y from 0 to 3.5; the four together
        // tile 14 by 7 units around the origin.
        for (int i = 0; i < 4; ++i)
            zones.push_back(box(s, "Zone" + std::to_string(i),
                                {i < 2 ? -3.5f : 3.5f, i % 2 == 0 ? 1.75f : -1.75f}, {7, 3.5f})
                                ->handle());
        engine::Object* frame = s.createObject("PreviewFrame");
        auto& previewRenderer =
            engine::Object::create("PreviewImage", frame)->addComponent<engine::SpriteRenderer>();
        engine::Object* holder = box(s, "DetailHolder", {0, 0}, {19.2f, 10.8f});
        holder->addComponent<engine::ShapeRenderer>().sortingLayerName =
            KavoUtils::Common::SortingLayerNames::Dialog;
        holder->addComponent<MouseEventSystem>();
        auto& detailRenderer =
            engine::Object::create("DetailView", holder)->addComponent<engine::SpriteRenderer>();
        // A root of its own and not a child of the holder, so deactivating the holder does not
        // deactivate this button.
        engine::Object* back = box(s, "BackButton", {-8.5f, 4.5f}, {1, 1});
        holder->setActive(false);
        engine::Object* next = box(s, "Next", {8.5f, -2}, {1, 1});
        engine::Object* prev = box(s, "Prev", {-8.5f, -2}, {1, 1});
        engine::Object* nextChapter = box(s, "NextChapter", {8.5f, 0}, {1, 1});
        engine::Object* prevChapter = box(s, "PrevChapter", {-8.5f, 0}, {1, 1});
        engine::Object* contentOpen = box(s, "ContentOpen", {-8.5f, 2}, {1, 1});
        engine::Object* closeButton = box(s, "GameClose", {8.5f, 4.5f}, {1, 1});

        engine::Object* canvas = s.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        engine::Object* fieldHolder = engine::Object::create("FieldHolder", canvas);
        fieldHolder->addComponent<engine::RectTransform>();
        engine::Object* fieldObject = engine::Object::create("Field", fieldHolder);
        fieldObject->addComponent<engine::RectTransform>().set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -50},
                                                               {200, 60});
        auto& field = fieldObject->addComponent<engine::InputField>();
        engine::Object* content = s.createObject("Content");
        engine::Object* contentClose = engine::Object::create("ContentClose", canvas);
        contentClose->addComponent<engine::RectTransform>();
        auto& closeUi = contentClose->addComponent<engine::Button>();
        content->setActive(false);

        engine::Object* viewerObject = s.createObject("Viewer");
        // Kept inactive until the handles, folders and pages are filled in, so the component does
        // not start on half-set fields. Anything new that it needs belongs before the
        // setActive(true) below.
        viewerObject->setActive(false);
        auto& v = viewerObject->addComponent<VR::VirtualRevista>();
        v.pageColliders = zones;
        v.doublePageRenderer = spreadRenderer.handle<engine::SpriteRenderer>();
        v.previewImage = previewRenderer.handle<engine::SpriteRenderer>();
        v.previewFrame = frame->handle();
        v.pageNumberField = field.handle<engine::InputField>();
        v.nextBtn = {next->handle()};
        v.prevBtn = {prev->handle()};
        v.nextChapterBtns = {nextChapter->handle()};
        v.prevChapterBtns = {prevChapter->handle()};
        v.chapterPageNumbers = options.chapters;
        v.content = content->handle();
        v.contentCloseButton = closeUi.handle<engine::Button>();
        v.contentOpenButton = contentOpen->handle();
        v.detailViewHolder = holder->handle();
        v.detailView = detailRenderer.handle<engine::SpriteRenderer>();
        v.detailViewBackButton = back->handle();
        if (!options.atlas.empty()) {
            v.useAtlas = true;
            v.spriteAtlas = engine::Resources::loadAtlas(options.atlas);
        }
        v.doubleLocationInResources = "mag/spreads/";
        v.detailLocationInResources = folder + "/";
        // One non-empty English set is enough to set both locations, so a test that gives only
        // details also covers spreads whose English image is absent.
        if (!options.englishSpreads.empty() || !options.englishDetails.empty()) {
            v.languageDoubleLocation = "mag/en/spreads/";
            v.languageDetailLocation = folder + "/en/";
        }
        // Uses the same page arithmetic as open(); the two have to stay in step, or the viewer
        // would ask for images under names that were not written.
        for (int i = 0; i < options.spreads; ++i) {
            VR::PageDefinition def;
            def.pageNumbers = {options.firstPage + 2 * i, options.firstPage + 2 * i + 1};
            v.pages.push_back(def);
        }
        viewerObject->setActive(true);

        // The loader joins the viewer and the manager, so it is created last, when both handles
        // exist. It alone is given GameClose; without areas nothing in this scene refers to that
        // button.
        if (options.withAreas) {
            auto& manager = s.createObject("AreaManager")->addComponent<VR::Areas::DefaultAreaManager>();
            manager.JsonPath = folder + "/Areas";
            auto& l = s.createObject("AreaLoader")->addComponent<VR::Assets::AreaLoader>();
            l.revista = v.handle<VR::VirtualRevista>();
            l.areaManager = manager.handle<VR::Areas::DefaultAreaManager>();
            l.gameCloseButton = closeButton->handle();
        }
    }
};

}  // namespace magtest
