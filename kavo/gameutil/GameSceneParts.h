#pragma once
// Pieces every game scene is built from: its camera, sprites of its art, and the close button.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace KavoUtils::GameUtil {

/// The scene's main camera, clearing to `background`, fitted to the screen like every scene's.
engine::Object* addGameCamera(engine::Scene& scene, engine::Color background);
/// A sprite of the art resource `art` ("games/pie_clock/oven"): a root object of `scene` at `at`,
/// or a child of `parent` at `at` from it; `size` (0, 0) draws the art at its own size.
engine::Object* addSprite(engine::Scene& scene, engine::Object* parent, const std::string& name,
                          const std::string& art, engine::Vec2 at, int order, engine::Vec2 size = {0, 0});
/// The game's close button ("close"), large enough for a finger: its collider is a little larger
/// than the art.
engine::Object* addCloseButton(engine::Scene& scene, engine::Vec2 at, int order);

}  // namespace KavoUtils::GameUtil
