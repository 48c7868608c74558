/*
 * Assembles the objects a scene starts with, each created, given its components and returned by
 * its main component for further setup.
 */
#include "kavo/common/SceneBasics.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/common/KAVOCam.h"

namespace KavoUtils::Common {

engine::Camera& addMainCamera(engine::Scene& scene, engine::Color background) {
    engine::Object* o = scene.createObject("Main Camera");
    auto& camera = o->addComponent<engine::Camera>();
    camera.background = background;
    // KAVOCam's awake looks for a Camera on its own object, so the camera has to be added before
    // it.
    o->addComponent<KAVOCam>();
    return camera;
}

engine::SpriteRenderer& addSprite(engine::Object* parent, const std::string& name, const std::string& art,
                                  engine::Vec2 at, engine::Vec2 size, int order) {
    // A null parent makes a root object, for which the local position set next is also its world
    // position.
    engine::Object* o = parent ? engine::Object::create(name, parent) : engine::Object::create(name);
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto& s = o->addComponent<engine::SpriteRenderer>();
    s.setSprite(engine::Resources::loadSprite(art));
    s.size = size;
    s.sortingOrder = order;
    return s;
}

}  // namespace KavoUtils::Common
