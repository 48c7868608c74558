/*
 * Creates a game scene's camera, sprites and close button directly from engine components.
 * addSprite is the base step: it makes the object, places it, loads its art and sets size and
 * order. addCloseButton builds on it and adds the collider and the button behaviour.
 */
#include "kavo/gameutil/GameSceneParts.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/gameutil/GameCloseButton.h"

namespace KavoUtils::GameUtil {

engine::Object* addGameCamera(engine::Scene& scene, engine::Color background) {
    engine::Object* camera = scene.createObject("Main Camera");
    camera->addComponent<engine::Camera>().background = background;
    camera->addComponent<Common::KAVOCam>();
    return camera;
}

engine::Object* addSprite(engine::Scene& scene, engine::Object* parent, const std::string& name,
                          const std::string& art, engine::Vec2 at, int order, engine::Vec2 size) {
    // Without a parent the scene creates the object as a root, and the local position set next is
    // then also its world position. With one, `at` is an offset that follows the parent.
    engine::Object* o = parent ? engine::Object::create(name, parent) : scene.createObject(name);
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto& s = o->addComponent<engine::SpriteRenderer>();
    s.setSprite(engine::Resources::loadSprite(art));
    s.size = size;
    s.sortingOrder = order;
    return o;
}

engine::Object* addCloseButton(engine::Scene& scene, engine::Vec2 at, int order) {
    engine::Object* close = addSprite(scene, nullptr, "close", "interface/close", at, order, {1.1f, 1.1f});
    close->addComponent<engine::BoxCollider2D>().setSize({1.3f, 1.3f});
    close->addComponent<KavoUtils::Interface::GameCloseButton>();
    return close;
}

}  // namespace KavoUtils::GameUtil
