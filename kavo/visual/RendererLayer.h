#pragma once
// Keeps the object's renderer (or line renderer) on a named sorting layer.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
class RenderComponent;
}  // namespace engine

namespace KavoUtils::Visual {

class RendererLayer : public engine::Component {
public:
    std::string sortingLayer;

protected:
    void update() override;
};

class LineRendererLayer : public engine::Component {
public:
    std::string sortingLayer;
    /// The object's line renderer, or null.
    engine::LineRenderer* getMeshRenderer() const;

protected:
    void update() override;
};

}  // namespace KavoUtils::Visual
