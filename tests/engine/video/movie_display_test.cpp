// Where the movie display puts a picture in a view.

#include <gtest/gtest.h>

#include "engine/video/MovieDisplay.h"

using engine::MovieDisplay;
using engine::Rect;

namespace {

TEST(MovieDisplayTest, PictureFitsTheViewKeepingItsShape) {
    struct Case {
        const char* what;
        Rect view;
        int width, height;
        bool keepAspect;
        Rect expected;
    };
    // The tighter side sets the scale and the spare length is split in half: 320x240 in 1280x720
    // scales by min(4, 3) = 3 to 960x720, so x = (1280 - 960) / 2 = 160. A 2560x1080 picture
    // scales by 0.5 to 1280x540, so y = 90. The result keeps the view's own offset, and a picture
    // of 0x0 must give an empty rect.
    const Case cases[] = {
        {"same shape fills the view", {0, 0, 1280, 720}, 1920, 1080, true, {0, 0, 1280, 720}},
        {"4:3 gets bars at the sides", {0, 0, 1280, 720}, 320, 240, true, {160, 0, 960, 720}},
        {"wider than the view gets bars above and below",
         {0, 0, 1280, 720},
         2560,
         1080,
         true,
         {0, 90, 1280, 540}},
        {"a view inside a letterboxed window", {0, 60, 1280, 720}, 1280, 720, true, {0, 60, 1280, 720}},
        {"stretched", {10, 20, 640, 360}, 320, 240, false, {10, 20, 640, 360}},
        {"no picture", {0, 0, 1280, 720}, 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r = MovieDisplay::fitRect(c.view, c.width, c.height, c.keepAspect);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.w, c.expected.w, 0.01f);
        EXPECT_NEAR(r.h, c.expected.h, 0.01f);
    }
}

}  // namespace
