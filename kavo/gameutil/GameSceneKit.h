#pragma once
// The pieces every game scene is built from, so a game's scene builder holds only its own art
// and rules: the camera, sprites of its art, the close button, the hearts and the held arrows.
// The game's sounds are set up by GameSounds when its controller starts.

#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "kavo/common/SceneBasics.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace KavoUtils::GameUtil {

class HeldArrowButton;
class LifeHUD;

/// The scene's main camera, clearing to `background`, fitted to the screen like every scene's.
engine::Object* addGameCamera(engine::Scene& scene, engine::Color background);

/// A sprite of the game's art: "games/<kind>/<art>" (`addGameSprite(nullptr, "pie_clock",
/// "oven", ...)`); root object at `at`, or a child of `parent`; size (0, 0) keeps the art's size.
engine::Object* addGameSprite(engine::Object* parent, const std::string& kind, const std::string& name,
                              const std::string& art, engine::Vec2 at, int order, engine::Vec2 size = {0, 0});

/// The game's close button ("close"), large enough for a finger: its collider is a little larger
/// than the art. Pressing it leaves the game for the chapter screen (GameCloseButton).
engine::Object* addCloseButton(engine::Scene& scene, engine::Vec2 at, int order);

/// The hearts ("LifeHUD" with "heart0" ... ), `lives` of them in a row centred on `at`, drawn
/// from "games/<kind>/<art>" (or "interface/heart" when `kind` is empty), `spacing` apart.
LifeHUD& addLifeHUD(engine::Scene& scene, engine::Vec2 at, int lives, int order, const std::string& kind = "",
                    const std::string& art = "heart", float spacing = 0.95f);

/// How a one-shot burst of particles looks: how many, how long each lives, how fast and how big
/// (ranges in seconds, units a second and units), its colours from birth to end.
struct BurstLook {
    int count = 16;
    float lifetimeMin = 0.3f, lifetimeMax = 0.6f;
    float speedMin = 2.f, speedMax = 4.f;
    float sizeMin = 0.15f, sizeMax = 0.3f;
    engine::Color start = engine::Color::white();
    engine::Color end = engine::Color::white();
};
/// An inactive template of a burst (a hit, a pop) of 0.2 s in every direction, drawn at `order`;
/// each copy plays once and removes itself when its particles are done.
engine::Object* addBurstEffect(engine::Scene& scene, const std::string& name, const BurstLook& look,
                               int order);

/// Which way an on-screen arrow points; its art is "interface/arrow" turned that way.
enum class ArrowDirection { Left, Right, Up, Down };
/// An on-screen arrow the child holds down (DOWN holds, UP lets go), named `name`, `size` units
/// wide (at least 1.4 for a finger), together with the arrow key and letter of its direction.
HeldArrowButton& addArrowButton(engine::Scene& scene, const std::string& name, ArrowDirection direction,
                                engine::Vec2 at, int order, float size = 1.6f);

}  // namespace KavoUtils::GameUtil
