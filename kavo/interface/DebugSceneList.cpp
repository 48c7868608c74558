#include "kavo/interface/DebugSceneList.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace KavoUtils::Interface::DebugUtils {

std::vector<std::string> DebugSceneList::listedScenes() {
    std::vector<std::string> names;
    for (const std::string& name : engine::SceneManager::sceneNames())
        if (name != "Init" && name != SCENE_NAME) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void DebugSceneList::awake() {
    running = true;
    if (engine::Button* b = previousButton.get()) b->onClick.add([this] { showPage(page - 1); }, this);
    if (engine::Button* b = nextButton.get()) b->onClick.add([this] { showPage(page + 1); }, this);
    showPage(lastPage);
}

void DebugSceneList::showPage(int index) {
    const int count = static_cast<int>(pages.size());
    page = std::clamp(index, 0, std::max(count - 1, 0));
    lastPage = page;
    for (int i = 0; i < count; ++i)
        if (engine::Object* p = pages[static_cast<std::size_t>(i)].get()) p->setActive(i == page);
    if (engine::Button* b = previousButton.get()) b->object().setActive(page > 0);
    if (engine::Button* b = nextButton.get()) b->object().setActive(page + 1 < count);
    if (engine::Text* t = pageText.get())
        t->text = count > 1 ? std::to_string(page + 1) + " / " + std::to_string(count) : "";
}

}  // namespace KavoUtils::Interface::DebugUtils
