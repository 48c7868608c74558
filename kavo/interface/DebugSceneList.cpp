/*
 * Supplies the sorted scene names for the debug list and pages through its button pages. Waking up
 * marks the list as running and reopens the page remembered from the last visit. Both paging
 * buttons go through showPage, which clamps the index, so their handlers need no bounds check. The
 * running flag and the last page are static and outlive the component.
 */
#include "kavo/interface/DebugSceneList.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace KavoUtils::Interface::DebugUtils {

bool DebugSceneList::running = false;
int DebugSceneList::lastPage = 0;
static const engine::ProcessState::Registrar g_listReset{"DebugSceneList", &DebugSceneList::resetForTests};

namespace {
/// Runs of digits compare as numbers, so cap1game2 comes before cap1game10.
bool naturalLess(const std::string& a, const std::string& b) {
    // Example: in cap1game2 and cap1game10 the parts cap, 1 and game match, then the runs 2 and 10
    // have lengths 1 and 2, so the first sorts earlier. No run is converted to an integer, so a
    // long one cannot overflow.
    std::size_t i = 0, j = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // Without leading zeros a longer run is a larger number.
            std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            // For runs of equal length, text order is also numeric order.
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one name is used up here, and the one with less left sorts first. For game02 and
    // game2 nothing is left of either, so plain text order breaks the tie and different names
    // never count as equal.
    return a.size() - i < b.size() - j || (a.size() - i == b.size() - j && a < b);
}
}  // namespace

std::vector<std::string> DebugSceneList::listedScenes() {
    std::vector<std::string> names;
    for (const std::string& name : engine::SceneManager::sceneNames())
        if (name != "Init" && name != SCENE_NAME) names.push_back(name);
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

void DebugSceneList::awake() {
    running = true;
    if (engine::Button* b = previousButton.get()) subscribe(b->onClick, [this] { showPage(page - 1); });
    if (engine::Button* b = nextButton.get()) subscribe(b->onClick, [this] { showPage(page + 1); });
    showPage(lastPage);
}

void DebugSceneList::showPage(int index) {
    const int count = static_cast<int>(pages.size());
    // With no pages, max keeps the upper bound at 0, because std::clamp needs a low bound that is
    // not above the high one.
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
