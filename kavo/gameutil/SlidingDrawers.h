#pragma once
// Drawers that slide out sideways from behind a panel: each has a button and its choices; the
// button, one shared frame and the choices slide out together, and the same button slides them
// back. One drawer is open at a time: while a drawer is open, and until it is fully closed, the
// other buttons take no presses.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

class SlidingDrawers {
public:
    struct Drawer {
        engine::Handle<engine::Object> button;
        std::vector<engine::Handle<engine::Object>> items;
    };
    enum class Press { Opened, Closing, Ignored };

    std::vector<Drawer> drawers;
    /// The frame that slides out with whichever drawer opens.
    engine::Handle<engine::Object> frame;
    /// How far a drawer slides to the right (negative: to the left), in what time and how.
    float distance = 2.6f;
    float seconds = 0.2f;
    engine::Ease ease = engine::Ease::OutQuad;

    /// A drawer is out.
    bool isOut = false;
    /// The button whose drawer is open or still closing; empty when none.
    std::vector<engine::Handle<engine::Object>> nowOpen;

    /// The press of drawer `index`'s button: opens it when no drawer is open or closing, slides
    /// it back when it is the open one; anything else is ignored.
    Press press(int index);
    /// A drawer is sliding back in.
    bool closing() const { return closing_; }

private:
    /// Slides drawer `index` out, or back to where it rests; a press in the middle of a slide
    /// still ends at the right place.
    void slide(int index, bool out);
    void setOtherButtons(int except, bool on);
    engine::Vec3 home(engine::Object& o);
    bool closing_ = false;
    struct Home {
        engine::Handle<engine::Object> object;
        engine::Vec3 at;
    };
    std::vector<Home> homes_;
};

}  // namespace KavoUtils::GameUtil
