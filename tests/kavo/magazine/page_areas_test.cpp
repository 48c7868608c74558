/*
 * Follows an area file from its text to what the pointer does on the page. The reader tests pass
 * strings straight to readAreaFile() and need no scene. The scene tests write Page files named
 * after the left page, open the magazine and type a page number, after which the areas exist as
 * ClickableArea_ objects whose hover and click reach the viewer. A frame is stepped after typing
 * before the areas are examined.
 */
#include <string>

#include "MagazineFixture.h"

using namespace magtest;
namespace Internal = VR::Areas::Internal;

namespace {

// ---- the page-area file reader

struct ReadCase {
    const char* name;
    std::string text;
    // Separate from `error` because there are three outcomes: "{}" is readable with no areas, an
    // empty or null document is neither readable nor an error, and malformed text is an error.
    bool readable;                              // areas came back (possibly none)
    bool error;                                 // reported as unreadable
    int areas;                                  // areas read
    // Counts messages, not areas: 5000 areas lose all but 256 and still give a single warning.
    int warnings;                               // areas skipped or cut
    float x = 0, y = 0, width = 0, height = 0;  // the first area, when there is one
    const char* metadata = "";
};

// Builds the deeply nested documents. A reader that recursed without a limit could exhaust the
// stack on 100000 brackets, so the cases expect an error instead.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The areas share one unit rectangle and differ in name, a0, a1 and so on, so the first name shows
// that the reader keeps the front of the list. The comma goes before each entry but the first,
// which keeps the text valid for n = 0 too.
std::string manyAreas(int n) {
    std::string text = "{\"Areas\":[";
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") +
                "{\"Rect\":{\"x\":0,\"y\":0,\"width\":1,\"height\":1},\"Metadata\":\"a" + std::to_string(i) +
                "\"}";
    return text + "]}";
}

TEST(AreaFileReader, ReadsTheFormatAndSkipsWhatItCannotUse) {
    // A fault inside one area costs only that area and gives a warning; a fault in the document's
    // structure rejects the whole text. So 1e30, which parses, is skipped, while 1e999, which does
    // not fit a double, is an error. Negative sizes are turned round: x 2 with width -2 spans 0 to
    // 2 and is read as x 0, width 2.
    const ReadCase cases[] = {
        {"exact names",
         R"({"Areas":[{"Rect":{"x":-5,"y":-2,"width":2,"height":1,"position":{"x":1,"y":2,"z":3}},"Metadata":"12_1"}]})",
         true, false, 1, 0, -5, -2, 2, 1, "12_1"},
        {"lower case", R"({"areas":[{"rect":{"X":1,"Y":2,"WIDTH":3,"Height":4},"metadata":"12_2"}]})", true,
         false, 1, 0, 1, 2, 3, 4, "12_2"},
        {"upper case",
         R"({"AREAS":[{"RECT":{"x":1.5,"y":0.25,"width":0.5,"height":0.75},"METADATA":"13_1"}]})", true,
         false, 1, 0, 1.5f, 0.25f, 0.5f, 0.75f, "13_1"},
        {"no position, unknown members",
         R"({"Areas":[{"Rect":{"x":0,"y":0,"width":1,"height":1},"Metadata":"a","Extra":[1,{"b":2}]}],"Version":3})",
         true, false, 1, 0, 0, 0, 1, 1, "a"},
        {"negative sizes: the same rectangle",
         R"({"Areas":[{"Rect":{"x":2,"y":1,"width":-2,"height":-1},"Metadata":"n"}]})", true, false, 1, 0, 0,
         0, 2, 1, "n"},
        {"zero size skipped", R"({"Areas":[{"Rect":{"x":2,"y":1,"width":0,"height":1},"Metadata":"z"}]})",
         true, false, 0, 1},
        {"no Rect skipped",
         R"({"Areas":[{"Metadata":"x"},{"Rect":{"x":0,"y":0,"width":1,"height":1},"Metadata":"ok"}]})", true,
         false, 1, 1, 0, 0, 1, 1, "ok"},
        {"text instead of a number",
         R"({"Areas":[{"Rect":{"x":"1","y":0,"width":1,"height":1},"Metadata":"t"}]})", true, false, 0, 1},
        {"huge numbers skipped",
         R"({"Areas":[{"Rect":{"x":1e30,"y":0,"width":1e38,"height":1},"Metadata":"h"}]})", true, false, 0,
         1},
        {"a path as a name skipped",
         R"({"Areas":[{"Rect":{"x":0,"y":0,"width":1,"height":1},"Metadata":"../../etc/passwd"}]})", true,
         false, 0, 1},
        {"no Areas: none", R"({})", true, false, 0, 0},
        {"thousands of areas: the first 256", manyAreas(5000), true, false, 256, 1, 0, 0, 1, 1, "a0"},
        {"empty document", "", false, false, 0, 0},
        {"blank document", " \n\t ", false, false, 0, 0},
        {"JSON null", "null", false, false, 0, 0},
        {"malformed JSON", R"({"Areas":[{"Rect":{"x":1,)", false, true, 0, 0},
        {"not an object", R"([1,2,3])", false, true, 0, 0},
        {"Areas not an array", R"({"Areas":{"x":1}})", false, true, 0, 0},
        {"number beyond double",
         R"({"Areas":[{"Rect":{"x":1e999,"y":0,"width":1,"height":1},"Metadata":"o"}]})", false, true, 0, 0},
        {"deep nesting", repeat("[", 100000) + repeat("]", 100000), false, true, 0, 0},
        {"deep nesting inside an area",
         R"({"Areas":[{"Rect":{"x":0,"y":0,"width":1,"height":1},"Metadata":"d","More":)" +
             repeat("{\"a\":", 50) + "1" + repeat("}", 50) + "}]}",
         false, true, 0, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Internal::AreaFileRead read = Internal::readAreaFile(c.text);
        EXPECT_EQ(read.areas.has_value(), c.readable);
        EXPECT_EQ(!read.error.empty(), c.error) << read.error;
        EXPECT_EQ(static_cast<int>(read.warnings.size()), c.warnings);
        // Unreadable cases end here, since the lines below would dereference an empty optional.
        if (!read.areas) continue;
        // Fatal, unlike the checks above, because front() on an unexpectedly empty list would be
        // undefined. It ends the test, so the cases after it do not run.
        ASSERT_EQ(static_cast<int>(read.areas->Areas().size()), c.areas);
        if (c.areas == 0) continue;
        const auto& first = read.areas->Areas().front();
        EXPECT_FLOAT_EQ(first.Rect().x, c.x);
        EXPECT_FLOAT_EQ(first.Rect().y, c.y);
        EXPECT_FLOAT_EQ(first.Rect().width, c.width);
        EXPECT_FLOAT_EQ(first.Rect().height, c.height);
        EXPECT_EQ(first.Metadata(), c.metadata);
    }
}

TEST(AreaFileReader, KeepsThePositionItCarries) {
    const auto read = Internal::readAreaFile(
        R"({"Areas":[{"Rect":{"x":0,"y":0,"width":1,"height":1,"Position":{"X":1.5,"y":-2}},"Metadata":"p"}]})");
    ASSERT_TRUE(read.areas);
    // The member names are accepted in either case here as well, "Position" and "X" beside "y",
    // and the absent z reads as 0.
    const engine::Vec3 p = read.areas->Areas().front().Rect().position;
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, -2);
    EXPECT_FLOAT_EQ(p.z, 0);
}

// ---- clickable areas, the manager and the loader in a scene

class PageAreasTest : public MagazineTest {
protected:
    // std::to_string writes six decimals, so 0.5 becomes 0.500000. The name goes in unescaped: a
    // caller who needs a backslash or a quote has to pass it already escaped for JSON.
    static std::string area(float x, float y, float w, float h, const std::string& name) {
        return "{\"Rect\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
               ",\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) + "},\"Metadata\":\"" +
               name + "\"}";
    }
    // Follows the loader's handle without a check, so it is usable only in scenes opened with
    // withAreas.
    VR::Areas::DefaultAreaManager* manager() const { return loader()->areaManager.get(); }
    // Null both when no such object exists and when the object lacks the component. An area that
    // was skipped on reading therefore shows up as null.
    VR::Areas::ClickablePageArea* areaNamed(const std::string& metadata) const {
        engine::Object* o = object("ClickableArea_" + metadata);
        return o ? o->getComponent<VR::Areas::ClickablePageArea>() : nullptr;
    }
};

TEST_F(PageAreasTest, AnAreaIsCentredOnItsRectangleWithAColliderOfItsSize) {
    // x and y are the lower left corner, so the centre is -5 + 2/2 = -4 and -2 + 1/2 = -1.5.
    writeAreas(12, "{\"Areas\":[" + area(-5, -2, 2, 1, "12_1") + "]}");
    open(with([](MagazineOptions& o) {
        o.spreads = 8;
        o.details = {"12_1"};
        o.withAreas = true;
    }));
    type("13");  // the spread 12-13 reads Page12
    runtime->step();
    VR::Areas::ClickablePageArea* a = areaNamed("12_1");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->transform().position().x, -4);
    EXPECT_FLOAT_EQ(a->transform().position().y, -1.5f);
    auto* collider = a->object().getComponent<engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->size().x, 2);
    EXPECT_FLOAT_EQ(collider->size().y, 1);
    ASSERT_TRUE(a->AreaRenderer);
    EXPECT_EQ(a->AreaRenderer->sortingOrder, 1);
    EXPECT_FLOAT_EQ(a->AreaRenderer->color.a, 0) << "transparent until hovered";
    EXPECT_TRUE(console.contains("[DefaultAreaManager]Loading metadata from page 12!"));
}

TEST_F(PageAreasTest, HoverHighlightsAndPreviewsATapShowsTheImageTheBackButtonRestores) {
    // One area on each page of spread 2-3: 2_1 lies at negative x on the left page, 3_2 at
    // positive x on the right.
    writeAreas(2, "{\"Areas\":[" + area(-6, 0.5f, 2, 1.5f, "2_1") + "," + area(1, -3, 2, 1.5f, "3_2") + "]}");
    open(with([](MagazineOptions& o) {
        o.spreads = 3;
        o.details = {"2_1", "3_2"};
        o.withAreas = true;
    }));
    type("2");
    runtime->step();
    VR::Areas::ClickablePageArea* first = areaNamed("2_1");
    ASSERT_NE(first, nullptr);

    // The centre of the first area: -6 + 2/2 = -5 and 0.5 + 1.5/2 = 1.25.
    pointAt({-5, 1.25f});
    runtime->step();  // ENTER only: nothing yet
    EXPECT_FALSE(object("PreviewFrame")->activeSelf());
    runtime->step();  // OVER
    EXPECT_TRUE(object("PreviewFrame")->activeSelf());
    EXPECT_FLOAT_EQ(first->AreaRenderer->color.a, 0.25f);
    ASSERT_NE(viewer()->previewImage->sprite, nullptr);
    EXPECT_EQ(viewer()->previewImage->sprite->name(), folder + "/2_1");

    // Called directly and without a step, so the checks below see what the handler itself did,
    // with no further event from the pointer that still rests on the area.
    first->OnBookAreaClick(&first->object(), MouseEventType::CLICK);
    EXPECT_TRUE(object("DetailHolder")->activeSelf());
    EXPECT_FALSE(object("PreviewFrame")->activeSelf());
    EXPECT_FALSE(object("FieldHolder")->activeSelf());
    EXPECT_FALSE(object("GameClose")->activeSelf());
    EXPECT_FLOAT_EQ(first->AreaRenderer->color.a, 0);
    EXPECT_EQ(viewer()->detailView->sprite->name(), folder + "/2_1");

    // While the image is open the areas ignore the pointer.
    VR::Areas::ClickablePageArea* second = areaNamed("3_2");
    second->OnBookAreaClick(&second->object(), MouseEventType::OVER);
    EXPECT_FLOAT_EQ(second->AreaRenderer->color.a, 0);
    EXPECT_EQ(viewer()->detailView->sprite->name(), folder + "/2_1");

    send("BackButton", MouseEventType::CLICK);
    EXPECT_FALSE(object("DetailHolder")->activeSelf());
    EXPECT_TRUE(object("FieldHolder")->activeSelf());
    EXPECT_TRUE(object("GameClose")->activeSelf());
    // The same call that had no effect while the image was open now shows a preview, so closing
    // the image has made the areas listen again.
    second->OnBookAreaClick(&second->object(), MouseEventType::OVER);
    EXPECT_TRUE(object("PreviewFrame")->activeSelf());
    EXPECT_EQ(viewer()->previewImage->sprite->name(), folder + "/3_2");
    second->OnBookAreaClick(&second->object(), MouseEventType::EXIT);
    EXPECT_FALSE(object("PreviewFrame")->activeSelf());
}

TEST_F(PageAreasTest, APointerOverAnAreaForOneFrameOnlyRaisesOnlyTheExit) {
    writeAreas(2, "{\"Areas\":[" + area(-6, 0.5f, 2, 1.5f, "2_1") + "]}");
    open(with([](MagazineOptions& o) {
        o.spreads = 2;
        o.details = {"2_1"};
        o.withAreas = true;
    }));
    type("2");
    runtime->step();
    VR::Areas::ClickablePageArea* a = areaNamed("2_1");
    ASSERT_NE(a, nullptr);
    // These listeners join whatever is already attached to the area, so the preview is still
    // driven as usual and can be checked at the end.
    int overs = 0, exits = 0;
    a->OnAreaOver.add([&](const std::string&) { ++overs; });
    a->OnAreaExit.add([&] { ++exits; });
    pointAt({-5, 1.25f});
    runtime->step();  // ENTER
    // Outside the area, which spans x -6 to -4 and y 0.5 to 2, and outside the four page zones as
    // well, so nothing there can open a preview.
    pointAt({9, -5});
    runtime->step();  // EXIT
    EXPECT_EQ(overs, 0);
    EXPECT_EQ(exits, 1);
    EXPECT_FLOAT_EQ(a->AreaRenderer->color.a, 0);
    EXPECT_FALSE(object("PreviewFrame")->activeSelf());
}

TEST_F(PageAreasTest, OverrideAndCaptureFlagsDecideWhatAnAreaDoes) {
    // The override flag silences the area's own events but leaves the highlight, hence alpha 0.25
    // on OVER with no call counted. Without capture neither happens. ENTER and DOWN have no effect
    // even with both flags at their normal values.
    struct Case {
        bool override, capture;
        MouseEventType type;
        int clicks, overs, exits;
        float alpha;
    } cases[] = {
        {false, true, MouseEventType::OVER, 0, 1, 0, 0.25f},
        {false, true, MouseEventType::EXIT, 0, 0, 1, 0},
        {false, true, MouseEventType::CLICK, 1, 0, 0, 0},
        {false, true, MouseEventType::ENTER, 0, 0, 0, 0},
        {false, true, MouseEventType::DOWN, 0, 0, 0, 0},
        {true, true, MouseEventType::OVER, 0, 0, 0, 0.25f},
        {true, true, MouseEventType::CLICK, 0, 0, 0, 0},
        {false, false, MouseEventType::OVER, 0, 0, 0, 0},
        {false, false, MouseEventType::CLICK, 0, 0, 0, 0},
    };
    // Opened without areas: the scene is only a place for the one area made by hand below, so no
    // loader or viewer reacts to its events.
    open(with([](MagazineOptions& o) { o.spreads = 2; }));
    engine::Object* o = engine::Object::create("ClickableArea_t");
    auto& a = o->addComponent<VR::Areas::ClickablePageArea>();
    a.InitArea(0, 0, 1, 1, "t");
    int clicks = 0, overs = 0, exits = 0;
    // Adds one only if the event carries the area's own name, so a call with a wrong name fails
    // the count too.
    a.OnAreaClick.add([&](const std::string& m) { clicks += m == "t"; });
    a.OnAreaOver.add([&](const std::string& m) { overs += m == "t"; });
    a.OnAreaExit.add([&] { ++exits; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KavoUtils::Events::toString(c.type)) + (c.override ? " override" : "") +
                     (c.capture ? "" : " no capture"));
        clicks = overs = exits = 0;
        // Hides the highlight left by the case before. An OVER leaves 0.25, and the cases in which
        // the area does nothing would otherwise inherit it.
        a.ShowOverlay(false);
        a.OverrideMouseEvents = c.override;
        a.CaptureEvents = c.capture;
        a.OnBookAreaClick(o, c.type);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(overs, c.overs);
        EXPECT_EQ(exits, c.exits);
        EXPECT_FLOAT_EQ(a.AreaRenderer->color.a, c.alpha);
    }
}

TEST_F(PageAreasTest, ASpreadWithoutAFileLeavesNoAreasInTheSceneOrTheLoader) {
    writeAreas(2, "{\"Areas\":[" + area(-6, 0.5f, 2, 1.5f, "2_1") + "," + area(1, -3, 2, 1.5f, "3_2") + "]}");
    open(with([](MagazineOptions& o) {
        o.spreads = 4;
        o.details = {"2_1", "3_2"};
        o.withAreas = true;
    }));
    type("2");
    runtime->step();
    EXPECT_EQ(areaObjectCount(), 2);
    EXPECT_EQ(loader()->pageAreas.size(), 2u);

    type("4");  // no Page4.json
    runtime->step();
    // The areas of spread 2-3 have to go although there is no new file to replace them; otherwise
    // they would stay clickable over the wrong pages.
    EXPECT_EQ(areaObjectCount(), 0);
    EXPECT_TRUE(manager()->PageAreas().empty());
    EXPECT_TRUE(loader()->pageAreas.empty()) << "the loader must not keep the areas the manager destroyed";
    EXPECT_TRUE(console.contains("[DefaultAreaManager]" + folder + "/Areas/Page4.json not exits!"));
    EXPECT_EQ(console.count(engine::LogType::Warning, "No metadata found for page 4"), 1);

    // A detail view opened from a zone and closed again touches the current areas only.
    viewer()->DetailedViewEnabled.invoke(true);
    viewer()->DetailedViewEnabled.invoke(false);
    type("2");
    runtime->step();
    // Two and not four: coming back creates the areas afresh and adds nothing to earlier ones.
    EXPECT_EQ(areaObjectCount(), 2);
    EXPECT_EQ(loader()->pageAreas.size(), 2u);
    EXPECT_EQ(console.count(engine::LogType::Exception, ""), 0);
}

TEST_F(PageAreasTest, BadAreaFilesAreReportedAndTheViewerGoesOn) {
    // `type` and `logged` pick out the message expected for that page, and `areas` is what remains
    // on screen. Page 6 loses its first area to a width of 1e30 and keeps the second; page 8
    // offers 3000 and keeps 256.
    struct Case {
        int page;
        std::string text;
        engine::LogType type;
        const char* logged;
        int areas;
    } cases[] = {
        {2, "{\"Areas\":[{\"Rect\":", engine::LogType::Error, "Page2.json could not be read", 0},
        {4, "null", engine::LogType::Error, "Could not load metadata from page 4", 0},
        {6, "{\"Areas\":[" + area(-6, 0, 1e30f, 1, "6_1") + "," + area(0, 0, 1, 1, "6_2") + "]}",
         engine::LogType::Warning, "area 0 skipped", 1},
        {8, manyAreas(3000), engine::LogType::Warning, "only the first 256", 256},
        {10, repeat("[", 50000) + repeat("]", 50000), engine::LogType::Error, "nests deeper", 0},
        {12, "{\"Areas\":[" + area(0, 0, 1, 1, "..\\/..\\/x") + "]}", engine::LogType::Warning,
         "plain image name", 0},
    };
    for (const Case& c : cases) writeAreas(c.page, c.text);
    open(with([](MagazineOptions& o) {
        o.spreads = 8;
        o.withAreas = true;
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        // Several cases expect a message of the same type, so the log is emptied to stop an
        // earlier page from satisfying a later check.
        console.clear();
        type(std::to_string(c.page));
        runtime->step();
        // The page turns even when its area file is unusable; only the areas are affected.
        EXPECT_EQ(currentLeftPage(), c.page);
        EXPECT_GE(console.count(c.type, c.logged), 1);
        EXPECT_EQ(areaObjectCount(), c.areas);
        EXPECT_EQ(console.count(engine::LogType::Exception, ""), 0);
    }
    // Eight spreads end at 14-15, so one more follows page 12 and the button can still advance
    // after all the bad files.
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 14);
}

TEST_F(PageAreasTest, AnAreaWhoseImageIsMissingShowsNothing) {
    // The name has a valid form, so the area is created; whether an image exists matters only when
    // a sprite is asked for. open() writes no detail images here.
    writeAreas(2, "{\"Areas\":[" + area(-6, 0.5f, 2, 1.5f, "2_9") + "]}");
    open(with([](MagazineOptions& o) {
        o.spreads = 2;
        o.withAreas = true;
    }));
    type("2");
    runtime->step();
    VR::Areas::ClickablePageArea* a = areaNamed("2_9");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(loader()->GetSprite("2_9"), nullptr);
    a->OnBookAreaClick(&a->object(), MouseEventType::CLICK);
    // The detail view opens all the same, with a null sprite, so code that uses the sprite after a
    // click has to allow for null.
    EXPECT_TRUE(object("DetailHolder")->activeSelf());
    EXPECT_EQ(viewer()->detailView->sprite, nullptr);
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0) << "a missing area image is not an error";
}

TEST_F(PageAreasTest, AreaImagesComeFromTheSceneFolderInLowerCase) {
    // Written by hand because page 12 is not in this book of pages 0 to 3. GetSprite() goes by
    // name alone and does not need the page to exist or be on screen.
    writePng(folder + "/12_1", 10, 10, engine::Color::white());
    open(with([](MagazineOptions& o) {
        o.spreads = 2;
        o.withAreas = true;
    }));
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Revista1");
    auto sprite = loader()->GetSprite("12_1");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "revista1/12_1");
}

}  // namespace
