/*
 * Drives a magazine viewer the way a reader would, by sending mouse events to named scene objects
 * and typing into the page box, then checks the left page, the box text, the loaded sprites and
 * the console. A test describes its magazine in options, passes them to open, and only then
 * touches the viewer; files a test supplies itself are written before open. Pages are held as
 * spreads, so index i of pages has left page 2 * i, and page 18 is index 9. The tests cover
 * navigation, the cache of neighbouring spreads, the detail and contents overlays that block
 * input, and the sources an image can come from.
 */
#include <stdexcept>

#include "MagazineFixture.h"
#include "engine/render/Sprite.h"

using namespace magtest;

namespace {

class VirtualRevistaTest : public MagazineTest {};

TEST_F(VirtualRevistaTest, TypedPageNumbersOpenTheSpreadThatHoldsThemRoundedDownAndClamped) {
    // The largest page number is the left page of the last spread, so it is 40 here although page
    // 41 exists.
    open({});  // spreads 0-1 ... 40-41
    EXPECT_EQ(viewer()->minPageNumber, 0);
    EXPECT_EQ(viewer()->maxPageNumber, 40);
    // Odd numbers round down to the left page (13 gives 12), and numbers past the end clamp to 40.
    // Text that is not a whole number gives 0: "3.5" goes to 0, not to 2. "99999999999" does not
    // fit in 32 bits and also gives 0, whereas 99 clamps to the last spread.
    struct Case {
        const char* typed;
        const char* field;
        int leftPage;
    } cases[] = {
        {"7", "6", 6},           {"12", "12", 12}, {"13", "12", 12}, {"99", "40", 40},   {"41", "40", 40},
        {"abc", "0", 0},         {"", "0", 0},     {"-5", "0", 0},   {" 24 ", "24", 24}, {"3.5", "0", 0},
        {"99999999999", "0", 0},
    };
    for (const Case& c : cases) {
        // Starting from page 20 each time makes the cases that expect 0 prove a real move, not a
        // page left over from the case before.
        type("20");
        type(c.typed);
        EXPECT_EQ(shown(), c.field) << "typed '" << c.typed << "'";
        EXPECT_EQ(currentLeftPage(), c.leftPage) << "typed '" << c.typed << "'";
    }
}

TEST_F(VirtualRevistaTest, PageButtonsStepTwoPagesAndStopAtEitherEnd) {
    open(with([](MagazineOptions& o) { o.spreads = 4; }));  // 0-1 ... 6-7
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 2);
    send("Next", MouseEventType::OVER);  // only clicks turn pages
    send("Next", MouseEventType::DOWN);
    EXPECT_EQ(currentLeftPage(), 2);
    // From page 2 only two steps remain (4 and 6), so the other three clicks must change nothing.
    for (int i = 0; i < 5; ++i) send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 6);
    EXPECT_EQ(shown(), "6");
    // Three clicks reach page 0 from page 6; the last two must not go below it.
    for (int i = 0; i < 5; ++i) send("Prev", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 0);
    EXPECT_EQ(shown(), "0");
}

TEST_F(VirtualRevistaTest, ChapterJumpsGoToTheNearestChapterStartEachWay) {
    open(with([](MagazineOptions& o) { o.chapters = {2, 10, 20}; }));
    // Page 14 lies inside the chapter that starts at 10, so the next start is 20 and the previous
    // one is 10.
    type("14");
    send("NextChapter", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 20);
    send("NextChapter", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 20) << "no chapter after the last";
    type("14");
    send("PrevChapter", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 10) << "backward from inside a chapter opens its own start";
    // Page 10 is itself a chapter start, so going backward must look for a start strictly before
    // the current page and find 2.
    send("PrevChapter", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 2);
    // The exception is caught by hand so that its message can be compared too; FAIL ends the test
    // if nothing is thrown.
    try {
        viewer()->GoChapter(2);
        FAIL() << "a direction of 2 must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Valid values for direction are -1 and 1!");
    }
}

TEST_F(VirtualRevistaTest, WithoutChapterPagesTheChapterButtonsAreHidden) {
    open(with([](MagazineOptions& o) { o.spreads = 3; }));
    EXPECT_FALSE(object("NextChapter")->activeSelf());
    EXPECT_FALSE(object("PrevChapter")->activeSelf());
}

TEST_F(VirtualRevistaTest, OnlyTheWindowOfNeighbouringSpreadsStaysLoaded) {
    open(with([](MagazineOptions& o) {
        o.spreads = 10;
        o.allDetails = true;
    }));
    // The window reaches two spreads to each side of the current one. Index 1 would give -1 to 3,
    // cut at the start to 0 to 3, so four spreads are loaded.
    type("2");  // index 1: spreads 0 to 3 are the window
    for (int i = 0; i < 10; ++i) EXPECT_EQ(viewer()->pages[i].page != nullptr, i <= 3) << "spread " << i;
    EXPECT_EQ(viewer()->loadedDetailCount(), 4) << "only the current spread keeps its detail images";
    EXPECT_EQ(viewer()->pages[1].detailSprites.size(), 4u);
    // Page 18 is index 9, the last of ten, so the window 7 to 11 is cut to 7 to 9. The spreads of
    // the earlier window must be released, which leaves three.
    type("18");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(viewer()->pages[i].page != nullptr, i >= 7) << "spread " << i;
        // The cache flag has to agree with the sprite pointer for each spread, loaded or not.
        EXPECT_EQ(viewer()->pages[i].isActiveInCache, i >= 7) << "spread " << i;
    }
    EXPECT_EQ(viewer()->loadedSpreadCount(), 3);
    EXPECT_EQ(viewer()->loadedDetailCount(), 4);
    // The renderer shows the very sprite held by the cache entry, so the pointers are equal.
    EXPECT_EQ(viewer()->doublePageRenderer->sprite, viewer()->pages[9].page);
}

TEST_F(VirtualRevistaTest, ZonesPreviewAndOpenTheirDetailImageOnly) {
    open(with([](MagazineOptions& o) {
        o.spreads = 3;
        // Detail names join a page and a position on it. For spread 2-3 the slots run 2_1, 2_2,
        // 3_1, 3_2, so these two images fill slots 0 and 3, and zones 1 and 2 stay empty.
        o.details = {"2_1", "3_2"};
    }));
    type("2");
    // Zone 1 (2_2) has no image: no preview, and a tap opens nothing.
    send("Zone1", MouseEventType::ENTER);
    EXPECT_FALSE(object("PreviewFrame")->activeSelf());
    send("Zone1", MouseEventType::CLICK);
    EXPECT_FALSE(object("DetailHolder")->activeSelf());
    send("Zone1", MouseEventType::EXIT);

    send("Zone0", MouseEventType::ENTER);
    EXPECT_TRUE(object("PreviewFrame")->activeSelf());
    EXPECT_EQ(viewer()->previewImage->sprite, viewer()->pages[1].detailSprites[0]);
    send("Zone0", MouseEventType::EXIT);
    EXPECT_FALSE(object("PreviewFrame")->activeSelf());

    int opened = 0, closed = 0;
    // Subscribed after the tap on the empty zone, so the counters cover only the opening and
    // closing below.
    viewer()->DetailedViewEnabled.add([&](bool on) { ++(on ? opened : closed); });
    send("Zone3", MouseEventType::CLICK);
    EXPECT_TRUE(object("DetailHolder")->activeSelf());
    EXPECT_EQ(viewer()->detailView->sprite, viewer()->pages[1].detailSprites[3]);
    // An open detail image turns off both page navigation and the capture of mouse moves; closing
    // it must restore the two together.
    EXPECT_FALSE(viewer()->canNavigate);
    EXPECT_FALSE(MouseEventProccessor::Instance().captureMouseMouveEvents);
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 2) << "no page turning while the detail image is open";

    send("BackButton", MouseEventType::CLICK);
    EXPECT_FALSE(object("DetailHolder")->activeSelf());
    EXPECT_TRUE(viewer()->canNavigate);
    EXPECT_TRUE(MouseEventProccessor::Instance().captureMouseMouveEvents);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 4);
}

TEST_F(VirtualRevistaTest, WhileADetailImageShowsThePageBoxTakesNoInput) {
    struct Case {
        const char* name;
        bool focusedBefore;  // the box was being typed into when the zone was tapped
    };
    for (const Case& c : {Case{"typed after the detail opened", false}, Case{"typing begun before", true}}) {
        SCOPED_TRACE(c.name);
        open(with([](MagazineOptions& o) {
            // Twelve spreads make 20 a real left page (index 10). In a shorter magazine it would
            // clamp, and the check that page 20 stays closed would prove less.
            o.spreads = 12;
            o.details = {"2_1", "3_2"};
        }));
        type("2");
        if (c.focusedBefore) field()->activate();
        send("Zone3", MouseEventType::CLICK);
        ASSERT_TRUE(object("DetailHolder")->activeSelf());
        EXPECT_FALSE(field()->interactable);
        if (c.focusedBefore) {
            // The text changes while the box still has focus from before the tap, so the step must
            // end the edit without acting on the 20.
            field()->setText("20");
            runtime->step();
            EXPECT_FALSE(field()->isFocused()) << "the edit ends when the detail opens";
        } else {
            type("20");
        }
        // One more frame gives a page change that was merely delayed the chance to show itself.
        runtime->step();
        EXPECT_EQ(currentLeftPage(), 2) << "page 20 is not loaded under the detail image";
        EXPECT_TRUE(object("DetailHolder")->activeSelf());

        send("BackButton", MouseEventType::CLICK);
        EXPECT_TRUE(field()->interactable);
        // The same number that was ignored under the detail image now turns the page, so it was
        // the block that stopped it and not the number.
        type("20");
        EXPECT_EQ(currentLeftPage(), 20) << "the box works again once the detail is closed";
    }
}

TEST_F(VirtualRevistaTest, ZonesStayBlockedUntilHalfASecondAfterTheContentsClose) {
    open(with([](MagazineOptions& o) {
        o.spreads = 3;
        o.allDetails = true;
    }));
    bool shownContents = false;
    viewer()->ContentHandler.add([&](bool on) { shownContents = on; });
    send("ContentOpen", MouseEventType::CLICK);
    EXPECT_TRUE(object("Content")->activeSelf());
    EXPECT_TRUE(shownContents);
    send("Zone0", MouseEventType::ENTER);
    EXPECT_FALSE(object("PreviewFrame")->activeSelf()) << "zones are ignored while the contents are open";

    object("ContentClose")->getComponent<engine::Button>()->click();
    EXPECT_FALSE(object("Content")->activeSelf());
    EXPECT_FALSE(shownContents);
    // The two waits add up: 0.3 s is still inside the half second, and 0.3 + 0.4 = 0.7 s is past
    // it.
    runtime->stepSeconds(0.3f);
    send("Zone0", MouseEventType::ENTER);
    EXPECT_FALSE(object("PreviewFrame")->activeSelf()) << "still blocked 0.3 s after closing";
    runtime->stepSeconds(0.4f);
    // The zone needs a new ENTER here; the one sent during the block was dropped and is not
    // expected to take effect later.
    send("Zone0", MouseEventType::ENTER);
    EXPECT_TRUE(object("PreviewFrame")->activeSelf());
}

TEST_F(VirtualRevistaTest, ALateInitializedSubscriberIsCalledAtOnce) {
    open(with([](MagazineOptions& o) { o.spreads = 2; }));
    int calls = 0;
    // The viewer has finished starting by the time open returns, so the call must come from add
    // itself; no frame is stepped before the check.
    viewer()->Initialized.add([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(VirtualRevistaTest, AMissingSpreadImageLeavesTheViewEmptyAndTheViewerWorking) {
    open(with([](MagazineOptions& o) {
        o.spreads = 4;
        o.missingSpreads = {"2-3"};
    }));
    // Opening at 0-1 also loads neighbours, 2-3 among them. Clearing the console makes sure the
    // warning counted below comes from paging to the missing spread.
    console.clear();
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 2);
    EXPECT_EQ(viewer()->doublePageRenderer->sprite, nullptr);
    EXPECT_GE(console.count(engine::LogType::Warning, "2-3 not found"), 1);
    EXPECT_EQ(console.count(engine::LogType::Exception, ""), 0);
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 4);
    EXPECT_NE(viewer()->doublePageRenderer->sprite, nullptr);
}

TEST_F(VirtualRevistaTest, ABrokenImageFileIsReportedAndShowsNothing) {
    // Both broken files must exist before open, because opening already loads the spreads near the
    // first one.
    writeText("mag/spreads/2-3.png", "not a picture");
    writeText(folder + "/2_1.png", "not a picture either");
    open(with([](MagazineOptions& o) {
        o.spreads = 3;
        // Listed as missing so that the unreadable file written above is what the viewer finds for
        // this spread.
        o.missingSpreads = {"2-3"};
    }));
    type("2");
    EXPECT_EQ(viewer()->doublePageRenderer->sprite, nullptr) << "no checker in place of the spread";
    EXPECT_EQ(viewer()->pages[1].detailSprites[0], nullptr);
    EXPECT_GE(console.count(engine::LogType::Error, "could not be read"), 1);
    // Slot 0 is null after the failed read, so the tap is treated like one on a zone without an
    // image.
    send("Zone0", MouseEventType::CLICK);
    EXPECT_FALSE(object("DetailHolder")->activeSelf());
    send("Next", MouseEventType::CLICK);
    EXPECT_EQ(currentLeftPage(), 4);
}

// Pages of the run's language come from their own folder; a page missing there shows in Romanian
// with one warning, however often it is paged to.
TEST_F(VirtualRevistaTest, LanguagePagesComeFirstAndAMissingOneFallsBackToRomanianWithAWarning) {
    // English lacks spread 2-3 and detail 0_2, which exist in Romanian; these are the two
    // fallbacks the test expects.
    open(with([](MagazineOptions& o) {
        o.spreads = 3;
        o.details = {"0_1", "0_2"};
        o.englishSpreads = {"0-1", "4-5"};
        o.englishDetails = {"0_1"};
    }));
    // A null sprite becomes "none", so a failed load shows up as a readable mismatch and is not
    // dereferenced.
    auto nameOf = [](const std::shared_ptr<engine::Sprite>& s) {
        return s ? s->name() : std::string("none");
    };
    const auto& first = viewer()->pages[0];
    EXPECT_EQ(nameOf(first.page), "mag/en/spreads/0-1");
    ASSERT_EQ(first.detailSprites.size(), 4u);
    EXPECT_EQ(nameOf(first.detailSprites[0]), folder + "/en/0_1");
    EXPECT_EQ(nameOf(first.detailSprites[1]), folder + "/0_2") << "the Romanian detail stands in";
    EXPECT_EQ(first.detailSprites[2], nullptr) << "a picture missing in both is none, without a warning";
    EXPECT_EQ(nameOf(viewer()->pages[1].page), "mag/spreads/2-3");
    // Each round visits pages 2, 4, 2 and 0. Only the current spread keeps its details, so
    // returning to 0 looks up 0_2 again, and the warning must still not repeat.
    for (int i = 0; i < 3; ++i) {
        send("Next", MouseEventType::CLICK);
        send("Next", MouseEventType::CLICK);
        send("Prev", MouseEventType::CLICK);
        send("Prev", MouseEventType::CLICK);
    }
    EXPECT_EQ(console.count(engine::LogType::Warning, "No page image mag/en/spreads/2-3"), 1);
    EXPECT_EQ(console.count(engine::LogType::Warning, "No page image " + folder + "/en/0_2"), 1);
    // The total equals the two warnings above, so pictures absent from both languages, such as
    // 0_3, added none.
    EXPECT_EQ(console.count(engine::LogType::Warning, "No page image"), 2);
    type("4");
    EXPECT_EQ(nameOf(viewer()->doublePageRenderer->sprite), "mag/en/spreads/4-5");
}

}  // namespace

namespace {

TEST_F(VirtualRevistaTest, WithAnAtlasImagesComeFromItByName) {
    writePng("mag/book", 400, 100, engine::Color::white());
    writeText("mag/book.atlas.json", R"({"texture":"mag/book","sprites":[
        {"name":"0-1","rect":[0,0,100,50]},{"name":"2-3","rect":[100,0,100,50]},{"name":"4-5","rect":[200,0,100,50]},
        {"name":"6-7","rect":[300,0,100,50]},{"name":"2_1","rect":[0,50,40,30]},{"name":"3_2","rect":[40,50,40,30]}]})");
    open(with([](MagazineOptions& o) {
        o.spreads = 6;
        // No spread has a file of its own, so a sprite that does load can only have come from the
        // atlas.
        o.missingSpreads = {"0-1", "2-3", "4-5", "6-7", "8-9", "10-11"};
        o.atlas = "mag/book";
    }));
    ASSERT_TRUE(viewer()->spriteAtlas);
    type("2");
    ASSERT_NE(viewer()->doublePageRenderer->sprite, nullptr);
    // Atlas sprites carry their bare entry name, without the folder path that sprites from files
    // have.
    EXPECT_EQ(viewer()->doublePageRenderer->sprite->name(), "2-3");
    EXPECT_EQ(viewer()->loadedDetailCount(), 2);
    EXPECT_EQ(viewer()->pages[1].detailSprites[3]->name(), "3_2");
    EXPECT_EQ(viewer()->pages[5].page, nullptr) << "10-11 is outside the window";
    // Page 10 is index 5, so the window becomes 3 to 5 and spread 2-3 is dropped. The atlas also
    // has no details for pages 10 and 11, hence the count of 0.
    type("10");
    EXPECT_EQ(viewer()->doublePageRenderer->sprite, nullptr) << "the atlas has no 10-11";
    EXPECT_EQ(viewer()->pages[1].page, nullptr);
    EXPECT_EQ(viewer()->loadedDetailCount(), 0);
}

}  // namespace
