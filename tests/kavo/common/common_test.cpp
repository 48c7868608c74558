/*
 * Tests the shared helpers: shuffling and comparing arrays, text handling, a checked container,
 * and the components and extensions that work on scene objects. The plain helpers are called
 * directly, while the scene helpers run in fixtures that own a headless runtime and step it frame
 * by frame. Some helpers keep state between calls, namely the last shuffle order, the random seed,
 * the master of a component type and the current camera script. The tests therefore seed, reset or
 * destroy that state themselves before relying on it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/common/ArrayUtils.h"
#include "kavo/common/Containers.h"
#include "kavo/common/DuplicateSafeComponent.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SpriteRendererExtension.h"
#include "kavo/common/StringUtils.h"
#include "kavo/common/TransformExtension.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Common::ArrayUtils;
using KavoUtils::Common::KAVOCam;
using KavoUtils::Common::StringUtils;

namespace {

/// A seed whose first three draws from 0..2 are 2, 2, 0.
std::uint64_t seedDrawing220() {
    // Reseeds for each candidate, so a draw used up by a failed one does not matter. The search
    // starts at 1, which leaves 0 free to mean that no seed was found.
    for (std::uint64_t s = 1; s < 100000; ++s) {
        Random::seed(s);
        // && evaluates from left to right and stops at the first mismatch, so the three calls are
        // the first, second and third draw.
        if (Random::range(0, 3) == 2 && Random::range(0, 3) == 2 && Random::range(0, 3) == 0) return s;
    }
    return 0;
}

TEST(ArrayUtilsTest, ShuffleSwapsEachPositionWithADrawAndReplays) {
    const auto seed = seedDrawing220();
    ASSERT_NE(seed, 0u);
    // The search has used up draws from this seed, so it is set again to make the shuffle start
    // with the first one.
    Random::seed(seed);
    std::vector<std::string> pictures{"a", "b", "c"};
    ArrayUtils::randomize(pictures);
    // Position i is swapped with the i-th draw. With 2, 2, 0: a b c becomes c b a, then c a b,
    // then b a c.
    EXPECT_EQ(pictures, (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_TRUE(ArrayUtils::lastOrder());
    EXPECT_EQ(*ArrayUtils::lastOrder(), (std::vector<int>{2, 2, 0}));
    std::array<std::string, 3> sounds{"x", "y", "z"};
    // Replays the stored draws on another container type: x y z becomes z y x, then z x y, then y
    // x z.
    ArrayUtils::randomizeSameOrder(sounds);
    EXPECT_EQ(sounds, (std::array<std::string, 3>{"y", "x", "z"})) << "pairs stay together";
}

TEST(ArrayUtilsTest, ReplayNeedsAShuffleOfTheSameLength) {
    // The stored order outlives a test, so it is cleared to reach the state before a first
    // shuffle.
    ArrayUtils::lastOrder().reset();
    std::vector<int> v{1, 2, 3};
    // The message matters as well as the type, hence the catch; ADD_FAILURE reports a call that
    // returns normally.
    try {
        ArrayUtils::randomizeSameOrder(v);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You need to use randomize first to use randomizeSameOrder!");
    }
    std::vector<int> four{1, 2, 3, 4};
    // Stores an order of length 4, which cannot be replayed on the three elements of v.
    ArrayUtils::randomizeList(four);
    try {
        ArrayUtils::randomizeListSameOrder(v);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The given list needs to be same length as previously randomized list!");
    }
}

TEST(ArrayUtilsTest, ComparisonsAndJoins) {
    const std::vector<int> a{1, 1, 2}, b{1, 2, 2}, none{};
    // The unordered comparison accepts 1,1,2 against 1,2,2 although the values occur a different
    // number of times. It refuses 1,2 further down, which has the same values but another length.
    EXPECT_TRUE(ArrayUtils::compareArrays(a, b));
    EXPECT_FALSE(ArrayUtils::compareOrderedArrays(a, b));
    EXPECT_TRUE(ArrayUtils::compareArrays(none, none));
    EXPECT_TRUE(ArrayUtils::compareOrderedArrays(none, none));
    EXPECT_FALSE(ArrayUtils::compareArrays(a, std::vector<int>{1, 2}));
    // The result keeps the order and the repeats of the first list: 3 is dropped and both 1s stay.
    EXPECT_EQ(ArrayUtils::getCommonElements(std::vector<int>{3, 1, 1, 4}, std::vector<int>{1, 4}),
              (std::vector<int>{1, 1, 4}));
    EXPECT_EQ(ArrayUtils::ArrayToString(a), "1,1,2");
    EXPECT_EQ(ArrayUtils::ArrayToString(std::vector<bool>{true, false}, " | "), "True | False");
    EXPECT_TRUE(ArrayUtils::hasDuplicates(a));
    EXPECT_FALSE(ArrayUtils::hasDuplicates(std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ArrayUtils::Concat(a, b), (std::vector<int>{1, 1, 2, 1, 2, 2}));
}

TEST(StringUtilsTest, WordWrap) {
    struct Case {
        std::string input;
        int width;
        std::string lineFeed;
        std::vector<std::string> lines;
    };
    // A line may be exactly as long as the width: "ab cd" fits in 5, and "șură țară" has 4 + 1 + 4
    // = 9 letters, so it breaks at 8 and not at 9. A word longer than the width is kept whole on
    // its own line; when it comes first, an empty line precedes it. Line breaks already in the
    // input are kept.
    for (const Case& c :
         {Case{"ab cd ef", 5, "\n", {"ab cd", "ef"}},
          Case{"a verylongword b", 4, "\n", {"a", "verylongword", "b"}},
          Case{"one\ntwo three", 20, "\n", {"one", "two three"}},
          Case{"toolongfirst x", 3, "\n", {"", "toolongfirst", "x"}},
          // Letters, not bytes: each "ă" is two bytes, composed or not.
          Case{"ăă ăă", 5, "\n", {"ăă ăă"}}, Case{"a\u0306a\u0306 ăă", 5, "\n", {"a\u0306a\u0306 ăă"}},
          Case{"șură țară", 8, "\n", {"șură", "țară"}}, Case{"șură țară", 9, "\n", {"șură țară"}}}) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringUtils::WordWrap(c.input, c.width, c.lineFeed), c.lines);
    }
}

TEST(StringUtilsTest, TextHelpers) {
    EXPECT_EQ(StringUtils::resolutionToString({1024, 768}), "1024x768");
    EXPECT_EQ(StringUtils::stringToResolution("1920x1080").width, 1920);
    // Too many parts, a wrong separator, a negative number and missing numbers are all refused
    // with the same exception.
    for (const char* bad : {"1024x768x2", "1024 by 768", "-1x5", "x"})
        EXPECT_THROW(StringUtils::stringToResolution(bad), std::invalid_argument) << bad;
    EXPECT_TRUE(StringUtils::isInt('7'));
    EXPECT_FALSE(StringUtils::isInt('x'));
    EXPECT_TRUE(StringUtils::isInt(std::string(" -42 ")));
    EXPECT_FALSE(StringUtils::isInt(std::string("4.2")));
    // Digits alone are not enough: this number does not fit a 32-bit int.
    EXPECT_FALSE(StringUtils::isInt(std::string("99999999999")));
    // The last two letters are the cedilla forms, which are different characters from the comma
    // forms before them and must map to the same s and t.
    EXPECT_EQ(StringUtils::RemoveAccents("ăâîșț ĂÂÎȘȚ şţ"), "aaist AAIST st");
    // The byte 0xff cannot occur in UTF-8; such text comes back unchanged.
    EXPECT_EQ(StringUtils::RemoveAccents(std::string("bad \xff utf8")), std::string("bad \xff utf8"));
    // A "\r\n" anywhere wins, even though a lone "\n" comes earlier in the text.
    EXPECT_EQ(StringUtils::DetectNewLine("a\nb\r\nc"), "\r\n");
    EXPECT_EQ(StringUtils::DetectNewLine("a\nb"), "\n");
    EXPECT_EQ(StringUtils::DetectNewLine("a\rb"), "\r");
    // The outer spaces are trimmed, the accent is removed, and a run of unsuitable characters
    // becomes one underscore: " (" gives one and ")" another.
    EXPECT_EQ(StringUtils::NormalizeFileName(" Fișa (1).png "), "Fisa_1_.png");
    EXPECT_EQ(StringUtils::NormalizeFileName("a \t\n b.txt"), "a_b.txt");
    EXPECT_EQ(StringUtils::Base64Decode(StringUtils::Base64Encode("ș ț")), "ș ț");
}

TEST(ContainersTest, CheckedIndex) {
    KavoUtils::Common::MultiDimensionalArray<int> grid(3);
    grid[2] = 5;
    EXPECT_EQ(grid.Length(), 3);
    try {
        // Valid indexes are 0 to 2, so 3 is the first one outside; the message ends with the
        // refused index.
        grid[3] = 1;
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_TRUE(std::string(e.what()).ends_with("(3)"));
    }
}

// The counter is static, so it adds up the SafeStart calls of the separate instances; the test
// sets it to 0 first.
struct Single : KavoUtils::Common::DuplicateSafeComponent<Single> {
    static inline int starts = 0;
    void SafeStart() override { ++starts; }
};

class CommonSceneTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
    }
};

// The first instance becomes master and the second is disabled with an error. Once the master is
// destroyed the claim is given up, so a third instance can take it. The two starts counted at the
// end belong to the first and the third; the duplicate did not get one.
TEST_F(CommonSceneTest, OnlyTheFirstDuplicateSafeComponentWorks) {
    Single::starts = 0;
    auto& master = Object::create("a")->addComponent<Single>();
    auto& second = Object::create("b")->addComponent<Single>();
    EXPECT_TRUE(master.thisIsMaster);
    EXPECT_FALSE(second.enabled());
    EXPECT_EQ(console.count(LogType::Error, "A Single has more then 1 instance active."), 1);
    Object::destroy(&master.object());
    runtime->step();
    EXPECT_TRUE(console.contains("Clearing masterInstanceFound for: Single"));
    auto& third = Object::create("c")->addComponent<Single>();
    EXPECT_TRUE(third.thisIsMaster);
    EXPECT_EQ(Single::starts, 2);
    Object::destroy(&third.object());
    Object::destroy(&second.object());
    runtime->step();
}

TEST_F(CommonSceneTest, TransformShortcuts) {
    Object* o = Object::create("o");
    o->transform().setPosition({1, 1, 0});
    // From (1,1) to (1,3) the direction is straight up, which is 90 degrees. Towards (1,-3) it is
    // straight down, -90, which is reported as 270.
    TransformExtension::LookAt2D(o->transform(), Vec3{1, 3, 0});
    EXPECT_NEAR(o->transform().rotation(), 90, 1e-4);
    EXPECT_NEAR(TransformExtension::GetLookRotaion2D(o->transform(), Vec3{1, -3, 0}).z, 270, 1e-3)
        << "made positive";
    TransformExtension::setX(o->transform(), 5);
    EXPECT_EQ(o->transform().position(), (Vec3{5, 1, 0}));
    Object* a = Object::create("a", o);
    Object* b = Object::create("b", o);
    // An inactive child must still be listed, in creation order, and must still receive the
    // colour.
    b->setActive(false);
    EXPECT_EQ(TransformExtension::GetChildrenAsObjects(o->transform()), (std::vector<Object*>{a, b}));
    auto& r = o->addComponent<SpriteRenderer>();
    auto& hidden = b->addComponent<SpriteRenderer>();
    SpriteRendererExtension::SetColorWithChildren(r, Color::hex(0x123456));
    EXPECT_EQ(hidden.color, Color::hex(0x123456)) << "inactive children too";
}

class KAVOCamTest : public kavotest::HeadlessTest {
protected:
    // Starts a new runtime with the given window size and a scene that holds one camera with the
    // script under test.
    void use(int width, int height) {
        // The old runtime is destroyed first. Assigning the new one directly would construct it
        // while the old one still existed.
        runtime.reset();
        Screen::reset();
        auto c = config();
        c.width = width;
        c.height = height;
        runtime = std::make_unique<Runtime>(c);
        SceneManager::registerScene("View", [](Scene& s) {
            Object* cam = s.createObject("Main Camera");
            // A green background tells the camera's view from the black bars in the screenshots.
            cam->addComponent<Camera>().background = Color::hex(0x00ff00);
            cam->addComponent<KAVOCam>();
        });
        SceneManager::loadScene("View");
        runtime->step();
    }
    kavotest::Image shot() {
        const std::string path = dataRoot.str() + "/view.png";
        EXPECT_TRUE(runtime->screenshot(path));
        return kavotest::readPng(path);
    }
};

TEST_F(KAVOCamTest, LetterboxesEveryWindowTo16By9) {
    struct Case {
        int w, h;
        Rect rect;
        std::vector<std::pair<int, int>> bars, view;
    };
    // For 1024x768 the view is 1024 * 9 / 16 = 576 pixels high, 0.75 of the window, leaving
    // 96-pixel bars (0.125) above and below. For 1260x540 it is 540 * 16 / 9 = 960 wide, 0.761905
    // of the window, with 150 pixels (0.119048) on each side. The sample points lie inside the
    // bars, or in the view close to its edges.
    const Case cases[] = {
        {1024, 768, {0, 0.125f, 1, 0.75f}, {{512, 40}, {512, 730}}, {{512, 384}, {5, 110}}},
        {1280, 720, {0, 0, 1, 1}, {}, {{2, 2}, {1277, 717}, {640, 360}}},
        {1260, 540, {0.119048f, 0, 0.761905f, 1}, {{60, 270}, {1200, 270}}, {{630, 270}, {160, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        use(c.w, c.h);
        ASSERT_TRUE(KAVOCam::Instance);
        const Rect r = KAVOCam::Instance->attachedCamera->rect;
        EXPECT_NEAR(r.x, c.rect.x, 1e-4);
        EXPECT_NEAR(r.y, c.rect.y, 1e-4);
        EXPECT_NEAR(r.w, c.rect.w, 1e-4);
        EXPECT_NEAR(r.h, c.rect.h, 1e-4);
        const auto image = shot();
        ASSERT_EQ(image.width, c.w);
        for (auto [x, y] : c.bars) EXPECT_EQ(image.rgb(x, y), 0x000000u) << x << "," << y;
        for (auto [x, y] : c.view) EXPECT_EQ(image.rgb(x, y), 0x00ff00u) << x << "," << y;
    }
}

TEST_F(KAVOCamTest, FollowsAWindowResizeInTheNextFrame) {
    use(1280, 720);
    Screen::setResolution(1024, 768, false);
    runtime->stepFrames(2);
    EXPECT_NEAR(KAVOCam::Instance->attachedCamera->rect.h, 0.75f, 1e-4);
    Object::destroy(&KAVOCam::Instance->object());
    // Checked straight after the destroy, with no frame in between.
    EXPECT_FALSE(KAVOCam::Instance) << "a destroyed camera script is never touched";
}

}  // namespace
