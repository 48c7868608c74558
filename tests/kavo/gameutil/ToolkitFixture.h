#pragma once
// A headless scene with a camera, and pointer presses at world points.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "support/Headless.h"

namespace kavotest {

class ToolkitTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::registerScene("Toolkit", [](engine::Scene& s) {
            s.createObject("Main Camera")->addComponent<engine::Camera>();
        });
        engine::SceneManager::loadScene("Toolkit");
        runtime->step();
    }
    static engine::Vec2 screenOf(engine::Vec2 world) { return engine::Camera::main()->worldToScreen(world); }
    /// Moves the pointer there, presses the primary button for a frame, releases it.
    void clickAt(engine::Vec2 world) {
        pressAt(world);
        release();
    }
    void pressAt(engine::Vec2 world) {
        engine::Input::injectMousePosition(screenOf(world));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
    }
    void release() {
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    /// A square object of `size` with a box collider at a world point.
    static engine::Object* boxAt(const std::string& name, engine::Vec2 at, float size = 1.f) {
        engine::Object* o = engine::Object::create(name);
        o->transform().setPosition({at.x, at.y, 0});
        o->addComponent<engine::BoxCollider2D>().setSize({size, size});
        return o;
    }
};

}  // namespace kavotest
