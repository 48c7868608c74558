/*
 * Checks rectangles drawn on a spread: the names the generator gives them, and the outline,
 * collider and controls the component sets up when it starts. Each test first calls open() for a
 * scene and then make(), which assembles a DrawnArea by hand and runs one frame. The checks read
 * the component's own fields directly.
 */
#include "MagazineFixture.h"
#include "engine/render/LineRenderer.h"
#include "kavo/magazine/DrawnArea.h"
#include "kavo/magazine/MetadataGenerator.h"

using namespace magtest;
using VR::Areas::DrawAreaSide;
using VR::Areas::DrawnArea;

namespace {

class DrawnAreaTest : public MagazineTest {
protected:
    DrawnArea& make(DrawnArea::AreaRect rect) {
        engine::Object* o = engine::Object::create("DrawnArea");
        // Inactive while the parts are wired, so that activation and the step below start the
        // component with its line, button and field in place.
        o->setActive(false);
        auto& area = o->addComponent<DrawnArea>();
        area._areaRect = rect;
        area._lineRenderer = o->addComponent<engine::LineRenderer>().handle<engine::LineRenderer>();
        engine::Object* remove = engine::Object::create("Remove", o);
        remove->addComponent<engine::BoxCollider2D>();
        area._removeButton = remove->handle();
        engine::Object* canvas = engine::Object::create("AreaCanvas", o);
        area._canvas = canvas->addComponent<engine::Canvas>().handle<engine::Canvas>();
        engine::Object* field = engine::Object::create("AreaField", canvas);
        field->addComponent<engine::RectTransform>();
        area._metadataInputField = field->addComponent<engine::InputField>().handle<engine::InputField>();
        o->setActive(true);
        runtime->step();
        return area;
    }
};

TEST_F(DrawnAreaTest, TheGeneratorNamesAreasByPageAndOrder) {
    open(with([](MagazineOptions& o) { o.spreads = 1; }));
    VR::Areas::Metadata::VirtualBookMetadataGenerator generator;
    DrawnArea& right = make({1, -2, 2, 1});
    DrawnArea& left = make({-3, -2, 2, 1});
    DrawnArea& middle = make({0, 0, 1, 1});
    EXPECT_EQ(right.Side(), DrawAreaSide::Right);
    EXPECT_EQ(middle.Side(), DrawAreaSide::Left) << "x = 0 belongs to the left page";
    // The right side adds one to the left page, 12 + 1 = 13, and the zero-based order 1 becomes 2,
    // hence "13_2".
    EXPECT_EQ(generator.Generate(right, 12, 1), "13_2");
    EXPECT_EQ(generator.Generate(left, 12, 0), "12_1");
}

TEST_F(DrawnAreaTest, StartDrawsTheOutlinePlacesTheControlsAndTheRemoveButtonRemoves) {
    open(with([](MagazineOptions& o) { o.spreads = 1; }));
    // The negative height draws downwards from y = 2 to 2 - 1.5 = 0.5, and the right edge is at 1
    // + 3 = 4. The fifth point repeats the first to close the outline.
    DrawnArea& area = make({1, 2, 3, -1.5f});
    const auto& points = area._lineRenderer->points;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points[1].y, 0.5f);
    EXPECT_FLOAT_EQ(points[2].x, 4);
    EXPECT_FLOAT_EQ(points[4].x, points[0].x);
    auto* collider = area.object().getComponent<engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_FLOAT_EQ(collider->size().y, 1.5f) << "the size of a rectangle drawn downwards is positive";
    EXPECT_FLOAT_EQ(area._removeButton->transform().position().x, 4);
    EXPECT_FLOAT_EQ(area._removeButton->transform().position().y, 2);

    area._metadataInputField->setText("13_1");
    EXPECT_EQ(area.Metadata(), "13_1");
    area.setMetadata("13_2");
    EXPECT_EQ(area._metadataInputField->text(), "13_2");

    DrawnArea* removed = nullptr;
    area.OnDrawnAreaRemove.add([&](DrawnArea* a) { removed = a; });
    // Taken before the click, because the area is gone afterwards; from then on `area` serves only
    // for its address, and the handle tells whether the object still exists.
    auto handle = area.handle<DrawnArea>();
    area._removeButton->getComponent<MouseEventSystem>()->dispatchMouse(MouseEventType::CLICK);
    EXPECT_EQ(removed, &area);
    EXPECT_FALSE(handle.valid());
}

}  // namespace
