/*
 * Sets up the whole countdown in one go when it starts: light 0 comes on at once, each later light
 * gets its own timer, and one last timer ends the run. The timers go through `show`, which keeps a
 * single light active and records its index. The last callback raises the text on the helper that
 * sits on the same object, then shrinks that object and switches it off. `addRideCountdown` builds
 * the matching object: box, lamps in lighting order, and helper.
 */
#include "kavo/gameutil/RideCountdown.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/visual/TweenCallbackHelper.h"

namespace KavoUtils::GameUtil {

namespace {
constexpr float kPutAwaySeconds = 0.5f;
}

// The handles in `other` point at the original's lamps, so only their names are kept; `lights`
// stays empty in the copy until `start` looks the names up among its own children.
RideCountdown::RideCountdown(const RideCountdown& other) : engine::Component(other) {
    for (const auto& light : other.lights)
        if (const engine::Object* o = light.get()) lightNames_.push_back(o->name());
}

void RideCountdown::start() {
    // Names exist only in a copy; a countdown that was filled directly keeps its handles. A name
    // without a matching child is left out, which makes the countdown one step shorter.
    if (!lightNames_.empty()) {
        lights.clear();
        for (const std::string& name : lightNames_)
            if (engine::Object* o = object().findChild(name)) lights.push_back(o->handle());
    }
    const int count = static_cast<int>(lights.size());
    show(0);
    for (int i = 1; i < count; ++i)
        invoke("light", kStepSeconds * static_cast<float>(i), [this, i] { show(i); });
    // With three lights: light 1 at 1 s, light 2 at 2 s, the end at 3 s, so the last light also
    // gets its full step.
    invoke("go", kStepSeconds * static_cast<float>(count), [this] {
        engine::Console::log("Countdown done");
        if (auto* helper = object().getComponent<KavoUtils::Visual::TweenCallbackHelper>())
            helper->dispatchWithString(kGoText);
        current_ = -1;
        // The callback holds a handle, not a reference, because the object may be destroyed during
        // the half second of shrinking.
        engine::Tweens::scale(object(), 0.f, kPutAwaySeconds).onComplete([self = object().handle()] {
            if (engine::Object* o = self.get()) o->setActive(false);
        });
    });
}

void RideCountdown::show(int index) {
    current_ = index;
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (engine::Object* o = lights[i].get()) {
            o->setActive(static_cast<int>(i) == index);
            if (static_cast<int>(i) == index) {
                o->transform().setLocalScale({0.6f, 0.6f, 1});
                engine::Tweens::scale(*o, 1.f, 0.2f);
            }
        }
}

engine::Object& addRideCountdown(engine::Object* parent, const std::string& name, float x, float y,
                                 int order) {
    engine::Object* box =
        &Common::addSprite(parent, name, "interface/ride_light_box", {x, y}, {0, 0}, order).object();
    auto& countdown = box->addComponent<RideCountdown>();
    const float lampY[3] = {1.f, 0.15f, -0.7f};
    const char* art[3] = {"interface/ride_light_red", "interface/ride_light_yellow",
                          "interface/ride_light_green"};
    for (int i = 0; i < 3; ++i) {
        engine::Object* lamp =
            &Common::addSprite(box, "lamp" + std::to_string(i), art[i], {0, lampY[i]}, {0, 0}, order + 1)
                 .object();
        // Lamps start dark; `start` lights the first one.
        lamp->setActive(false);
        countdown.lights.push_back(lamp->handle());
    }
    box->addComponent<KavoUtils::Visual::TweenCallbackHelper>();
    return *box;
}

}  // namespace KavoUtils::GameUtil
