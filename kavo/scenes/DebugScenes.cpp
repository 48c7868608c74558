/*
 * Builds the debug screen as pages of buttons, one button for each name that
 * DebugSceneList::listedScenes() returns, and registers the builder under
 * DebugSceneList::SCENE_NAME. The builder makes the camera and the marker, then the canvas, and
 * fills a DebugSceneList component with handles to the pages, the paging buttons and the page
 * number. The object of that component stays inactive until all of these are set.
 */
#include "kavo/scenes/DebugScenes.h"

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/interface/ActionListTester.h"
#include "kavo/interface/DebugBuildStateIndicator.h"
#include "kavo/interface/DebugSceneButton.h"
#include "kavo/interface/DebugSceneList.h"
#include "kavo/interface/InterfaceWidgets.h"

namespace KavoUtils::Interface {

namespace W = Widgets;
using DebugUtils::DebugSceneList;
using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

// Four columns of five: buttons of 430 x 120 reference pixels stay a finger wide and their names
// readable when the screen is a phone's.
constexpr int kColumns = 4;
constexpr int kRows = 5;
constexpr Vec2 kButton{430, 120};
// Steps run from centre to centre: 460 - 430 and 150 - 120 both leave a gap of 30 between buttons.
constexpr float kColumnStep = 460;
constexpr float kRowStep = 150;

// A prefix test: rfind with position 0 can match only at the start, so "cap1game1" passes. The
// answer decides nothing but the button's colour.
bool isGameScene(const std::string& name) {
    return name.rfind("cap", 0) == 0;
}

void sceneButton(Object* page, const std::string& scene, int slot) {
    const int column = slot % kColumns, row = slot / kColumns;
    // Columns are centred on 0, rows go down from 330. Slot 7 is column 3, row 1, which gives
    // (690, 180); the last row sits at -270, clear of the paging buttons at -440.
    const Vec2 at{(static_cast<float>(column) - (kColumns - 1) / 2.f) * kColumnStep,
                  330 - static_cast<float>(row) * kRowStep};
    auto& button = W::button(page, scene, "", at, kButton,
                             isGameScene(scene) ? Color::hex(0xe76f51) : Color::hex(0x457b9d));
    auto& caption = W::text(&button.object(), scene + "Text", "", {0, 0}, {kButton.x - 30, kButton.y - 20},
                            40, Color::white());
    caption.bestFit = true;
    caption.minSize = 18;
    caption.maxSize = 40;
    // Added last: it shows the name in the caption made above.
    button.object().addComponent<DebugUtils::DebugSceneButton>();
}

}  // namespace

void buildDebugScenesScene(engine::Scene& scene) {
    Common::addMainCamera(scene, Color::hex(0x263238));

    // The marker: grey until a game ends, then green for a win and red for a loss.
    auto& marker = W::sprite(nullptr, "DebugBuildStateIndicator", "dot", {8.9f, 4.85f}, {0.7f, 0.7f}, 10);
    marker.color = Color::hex(0x9e9e9e);
    marker.object().addComponent<DebugUtils::DebugBuildStateIndicator>().sRenderer =
        marker.handle<engine::SpriteRenderer>();

    auto& canvas = W::canvas(scene, "DebugScenesCanvas", 10);
    Object* root = W::panelObject(&canvas.object(), "DebugScenesContent", {0, 0}, {1920, 1080});
    root->getComponent<engine::RectTransform>()->stretch();
    W::text(root, "DebugScenesTitle", "Scenes", {0, 455}, {1200, 90}, 56, Color::hex(0xffd23f));

    Object* listObject = scene.createObject("DebugSceneList");
    // Kept inactive until the handles below are filled in, so the components do not become active
    // with an empty page list.
    listObject->setActive(false);
    auto& list = listObject->addComponent<DebugSceneList>();
    listObject->addComponent<DebugUtils::ActionListTester>();

    const std::vector<std::string> names = DebugSceneList::listedScenes();
    constexpr int perPage = kColumns * kRows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The slot returns to 0 after every 20 names and a page is made at that moment, so
        // list.pages.back() exists before the first button needs it. 45 names give pages of 20, 20
        // and 5; no names give no page.
        const int slot = static_cast<int>(i) % perPage;
        if (slot == 0) {
            Object* page =
                W::panelObject(root, "Page" + std::to_string(i / perPage + 1), {0, 0}, {1920, 1080});
            page->getComponent<engine::RectTransform>()->stretch();
            list.pages.push_back(page->handle());
        }
        sceneButton(list.pages.back().get(), names[i], slot);
    }
    list.previousButton = W::button(root, "PreviousPage", "<", {-330, -440}, {300, 100}, Color::hex(0x2a9d8f))
                              .handle<engine::Button>();
    list.nextButton = W::button(root, "NextPage", ">", {330, -440}, {300, 100}, Color::hex(0x2a9d8f))
                          .handle<engine::Button>();
    list.pageText =
        W::text(root, "PageNumber", "", {0, -440}, {300, 90}, 44, Color::white()).handle<engine::Text>();
    listObject->setActive(true);
}

void registerDebugScenes() {
    engine::SceneManager::registerScene(DebugSceneList::SCENE_NAME, buildDebugScenesScene);
}

}  // namespace KavoUtils::Interface
