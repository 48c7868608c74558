#pragma once
// What every scene builder starts from: the main camera, and sprites of the app's art.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Object;
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::Common {

/// The scene's "Main Camera", clearing to `background` and letterboxed to 16:9 by KAVOCam.
engine::Camera& addMainCamera(engine::Scene& scene, engine::Color background);

/// A sprite of the art resource `art` ("games/pie_clock/oven", "interface/close"): a root object
/// of the scene being built at `at`, or a child of `parent` at `at` from it. `size` (0, 0) draws
/// the art at its own size; `order` is its order in its sorting layer.
engine::SpriteRenderer& addSprite(engine::Object* parent, const std::string& name, const std::string& art,
                                  engine::Vec2 at, engine::Vec2 size = {0, 0}, int order = 0);

}  // namespace KavoUtils::Common
