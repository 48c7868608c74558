/*
 * Assembles the common objects of a game scene in code. Camera and sprites come from the Common
 * helpers, and the functions here add the colliders, components and settings that turn a sprite
 * into a button, a row of hearts or an arrow. Each function returns the object or component it
 * made, so the scene builder can adjust it further. The burst effect is different from the rest:
 * it is left inactive, as a template to be copied.
 */
#include "kavo/gameutil/GameSceneKit.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/GameCloseButton.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::GameUtil {

engine::Object* addGameCamera(engine::Scene& scene, engine::Color background) {
    return &Common::addMainCamera(scene, background).object();
}

engine::Object* addGameSprite(engine::Object* parent, const std::string& kind, const std::string& name,
                              const std::string& art, engine::Vec2 at, int order, engine::Vec2 size) {
    return &Common::addSprite(parent, name, "games/" + kind + "/" + art, at, size, order).object();
}

engine::Object* addCloseButton(engine::Scene&, engine::Vec2 at, int order) {
    engine::Object* close =
        &Common::addSprite(nullptr, "close", "interface/close", at, {1.1f, 1.1f}, order).object();
    close->addComponent<engine::BoxCollider2D>().setSize({1.3f, 1.3f});
    close->addComponent<KavoUtils::Interface::GameCloseButton>();
    return close;
}

LifeHUD& addLifeHUD(engine::Scene& scene, engine::Vec2 at, int lives, int order, const std::string& kind,
                    const std::string& art, float spacing) {
    engine::Object* hud = scene.createObject("LifeHUD");
    hud->transform().setPosition({at.x, at.y, 0});
    auto& hearts = hud->addComponent<LifeHUD>();
    // An empty kind selects the shared interface art; `art` still names the picture in both cases.
    const std::string path = kind.empty() ? "interface/" + art : "games/" + kind + "/" + art;
    for (int h = 0; h < lives; ++h) {
        // Offsets are measured from the middle of the row, which keeps it centred for odd and even
        // counts. With spacing 0.95, three hearts stand at -0.95, 0 and 0.95, and two at -0.475
        // and 0.475.
        const float x = (static_cast<float>(h) - static_cast<float>(lives - 1) / 2) * spacing;
        auto& heart = Common::addSprite(hud, "heart" + std::to_string(h), path, {x, 0}, {0, 0}, order);
        // Hearts are stored left to right, so index h in the list is the object "heart<h>".
        hearts.hearts.push_back(heart.handle<engine::SpriteRenderer>());
    }
    return hearts;
}

engine::Object* addBurstEffect(engine::Scene& scene, const std::string& name, const BurstLook& look,
                               int order) {
    engine::Object* fx = scene.createObject(name);
    auto& ps = fx->addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.2f;
    // With no continuous emission, the single burst at time 0 is the only source of particles, and
    // `look.count` is the whole amount.
    ps.rateOverTime = 0;
    ps.bursts = {{0, look.count}};
    ps.lifetimeMin = look.lifetimeMin;
    ps.lifetimeMax = look.lifetimeMax;
    ps.speedMin = look.speedMin;
    ps.speedMax = look.speedMax;
    ps.sizeMin = look.sizeMin;
    ps.sizeMax = look.sizeMax;
    ps.spreadAngle = 360;
    ps.startColor = look.start;
    ps.colorOverLifetime = true;
    ps.endColor = look.end;
    ps.sortingOrder = order;
    fx->addComponent<KavoUtils::Visual::ParticleSystemCleaner>();
    // Switched off only once fully configured, so the template itself stays out of play; a copy
    // has to be activated to be seen.
    fx->setActive(false);
    return fx;
}

HeldArrowButton& addArrowButton(engine::Scene&, const std::string& name, ArrowDirection direction,
                                engine::Vec2 at, int order, float size) {
    using engine::Key;
    auto& art = Common::addSprite(nullptr, name, "interface/arrow", at, {size, size}, order);
    engine::Object& o = art.object();
    // Each case below sets the keys and, except for Right, the turn in degrees counter-clockwise
    // from the art's own direction: up 90, left 180, down 270.
    float angle = 0;  // the art points right
    auto& button = o.addComponent<HeldArrowButton>();
    switch (direction) {
        case ArrowDirection::Right:
            button.keys = {Key::RightArrow, Key::D};
            break;
        case ArrowDirection::Up:
            button.keys = {Key::UpArrow, Key::W}, angle = 90;
            break;
        case ArrowDirection::Left:
            button.keys = {Key::LeftArrow, Key::A}, angle = 180;
            break;
        case ArrowDirection::Down:
            button.keys = {Key::DownArrow, Key::S}, angle = 270;
            break;
    }
    // Turning the object leaves the touch area unchanged, since the collider added next is a
    // circle. At the default size 1.6 its radius is 0.96, against 0.8 for half the art's width.
    o.transform().setLocalRotation(angle);
    // A little larger than the art, for a small finger.
    o.addComponent<engine::CircleCollider2D>().setRadius(size * 0.6f);
    return button;
}

}  // namespace KavoUtils::GameUtil
