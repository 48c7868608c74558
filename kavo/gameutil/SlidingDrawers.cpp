/*
 * Runs a set of sliding drawers as a small state machine driven by `press`. `isOut` and `nowOpen`
 * together tell closed, open and closing apart, and `closing_` blocks presses until the slide back
 * has ended. `slide` moves the button, frame and items relative to the rest positions remembered
 * by `home`, while `setOtherButtons` switches the other buttons' colliders off and on.
 */
#include "kavo/gameutil/SlidingDrawers.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"

namespace KavoUtils::GameUtil {

using engine::Object;
using engine::Tweens;

SlidingDrawers::Press SlidingDrawers::press(int index) {
    if (index < 0 || index >= static_cast<int>(drawers.size())) return Press::Ignored;
    Object* button = drawers[static_cast<std::size_t>(index)].button.get();
    if (!button || closing_) return Press::Ignored;
    const bool isThisOne = !nowOpen.empty() && nowOpen.front().get() == button;
    if (!isOut && nowOpen.empty()) {
        slide(index, true);
        isOut = true;
        setOtherButtons(index, false);
        nowOpen.push_back(button->handle());
        return Press::Opened;
    }
    if (isOut && isThisOne) {
        // `slide` kills the tweens of the button, so it has to run before the timer below is
        // started on that same button.
        slide(index, false);
        isOut = false;
        closing_ = true;
        // The other buttons wake only when the drawer is back: a press in between would open a
        // second drawer that the end of this slide then leaves without its button.
        Tweens::value(
            *button, [] { return 0.f; }, [](float) {}, 1.f, seconds)
            .onComplete([this, index] {
                nowOpen.clear();
                closing_ = false;
                setOtherButtons(index, true);
            });
        return Press::Closing;
    }
    return Press::Ignored;
}

// The position is recorded the first time an object is slid, so it must be at rest then. Later
// calls return the stored value even in the middle of a slide.
engine::Vec3 SlidingDrawers::home(Object& o) {
    for (const Home& h : homes_)
        if (h.object.get() == &o) return h.at;
    homes_.push_back({o.handle(), o.transform().position()});
    return homes_.back().at;
}

void SlidingDrawers::slide(int index, bool out) {
    const Drawer& drawer = drawers[static_cast<std::size_t>(index)];
    std::vector<Object*> moving{drawer.button.get(), frame.get()};
    for (const auto& item : drawer.items) moving.push_back(item.get());
    for (Object* o : moving) {
        if (!o) continue;
        const engine::Vec3 rest = home(*o);
        Tweens::kill(*o);
        // The target is counted from rest, not from the current place: with rest x 1 and
        // `distance` 2.6 it is 3.6 going out and 1 coming back, however often the slide is
        // interrupted.
        Tweens::move(*o, {rest.x + (out ? distance : 0.f), rest.y, rest.z}, seconds).ease(ease);
    }
}

void SlidingDrawers::setOtherButtons(int except, bool on) {
    for (int i = 0; i < static_cast<int>(drawers.size()); ++i) {
        if (i == except) continue;
        if (Object* b = drawers[static_cast<std::size_t>(i)].button.get())
            if (auto* box = b->getComponent<engine::BoxCollider2D>()) box->setEnabled(on);
    }
}

}  // namespace KavoUtils::GameUtil
