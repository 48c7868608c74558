#pragma once
// One castle: the plan's cells and the shape panel. The child picks a shape from the panel and
// drops it on a cell; a matching cell is filled and the shape's counter goes down, a wrong one
// costs a life. A level is an inactive template copied by the manager for each play.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/games/castle_builder/CastleElement.h"

namespace engine {
class Object;
}

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::Games::CastleBuilder {

class CastleElementSelector;
class CastleLevelManager;

class CastleLevel : public engine::Component {
public:
    using ElementType = CastleElement::ElementType;

    // Scene values
    /// The shape carried by the pointer, one look per type (look = type - 1); lives outside the
    /// level and is copied into it.
    engine::Handle<engine::Object> bigShapeTemplate;
    int avialbleDoubleRect = 0, avialbleTripleRect = 0;

    // Found when the level starts (a copy's own cells and panel)
    std::vector<engine::Handle<CastleElement>> elements;
    engine::Handle<CastleElementSelector> selector;
    engine::Handle<CastleLevelManager> manager;

    // State
    /// The shapes of the level in order of first appearance, and how many of each are needed.
    std::vector<ElementType> neededElements;
    std::vector<int> neededElementCount;
    /// The castle is complete.
    engine::Event<> LevelComplete;
    engine::Handle<KavoUtils::Visual::ObjectSequence> bigShape;
    int lastSelectedIndex = -1;
    engine::Handle<engine::Object> currentSelected;
    std::vector<engine::Handle<engine::Object>> placedAlready;

    CastleLevel() = default;
    /// A copy keeps the scene values, not the play.
    CastleLevel(const CastleLevel& other)
        : engine::Component(other),
          bigShapeTemplate(other.bigShapeTemplate),
          avialbleDoubleRect(other.avialbleDoubleRect),
          avialbleTripleRect(other.avialbleTripleRect) {}

    /// Panel handler (CLICK): selects the shape and, while its counter is not 0, holds it.
    void formMouseEvent(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Cell handler (UP, while a shape is held): drops the held shape on the cell.
    void elementClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Shows each needed shape with its counter; hides the slots beyond them.
    void RenderNeeded();
    /// True when every marked cell is filled.
    bool checkGrid();
    /// The count shown in slot `i` (-1 outside the needed shapes).
    int countAt(int i) const;

protected:
    void start() override;
    void onDestroy() override;

private:
    void countCells();
    void unselect();
    void destroyHeld();
    bool interactive() const;
};

}  // namespace KavoUtils::Games::CastleBuilder
