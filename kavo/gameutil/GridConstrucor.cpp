#include "kavo/gameutil/GridConstrucor.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/gameutil/GridRep.h"

namespace KavoUtils::GameUtil {

void GridConstrucor::update() {
    if (rows != 0 && cols != 0 && CellTemplate) genGrid();
}

void GridConstrucor::genGrid() {
    engine::Object* cellTemplate = CellTemplate.get();
    if (!cellTemplate) return;
    auto* box = cellTemplate->getComponent<engine::BoxCollider2D>();
    if (!box) {
        // Removed all the same, so the error is reported once and not every frame.
        engine::Console::error("GridConstrucor: the cell template " + cellTemplate->name() +
                               " has no BoxCollider2D, no grid was built");
        engine::Component::destroy(this);
        return;
    }
    cellWidth = box->size().x;
    cellHeigth = box->size().y;
    for (int r = 0; r < rows; ++r) {
        engine::Object* row = engine::Object::create("row" + std::to_string(r), &object());
        row->transform().setLocalPosition({0, -cellHeigth * static_cast<float>(r), 0});
        for (int c = 0; c < cols; ++c) {
            engine::Object* cell = engine::Object::instantiate(*cellTemplate, row);
            cell->setName("cell_" + std::to_string(r) + "_" + std::to_string(c));
            cell->transform().setLocalPosition({cellWidth * static_cast<float>(c), 0, 0});
            // Templates are kept inactive in their scene, out of sight; the cells are shown.
            cell->setActive(true);
        }
    }
    object().addComponent<GridRep>();
    engine::Component::destroy(this);
}

}  // namespace KavoUtils::GameUtil
