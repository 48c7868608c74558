#pragma once
// Builds a grid of cells from a template, then turns itself into a GridRep.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

/// Once `rows`, `cols` and `CellTemplate` are all set, builds rows "row0", "row1", ... going
/// down and active cells "cell_<r>_<c>" going right, exactly one template collider apart, adds a
/// GridRep to its object and removes itself. The template must carry a BoxCollider2D; without
/// one the error is logged and nothing is built.
class GridConstrucor : public engine::Component {
public:
    int rows = 0;
    int cols = 0;
    engine::Handle<engine::Object> CellTemplate;
    float cellWidth = 0;
    float cellHeigth = 0;

    void genGrid();

protected:
    void update() override;
};

}  // namespace KavoUtils::GameUtil
