#pragma once
// The debug scene list: a button per scene of the application, a page of them at a time.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace KavoUtils::Interface::DebugUtils {

class DebugSceneList : public engine::Component {
public:
    /// The list's own scene.
    static inline const std::string SCENE_NAME = "DebugScenes";

    /// Scene values: one object per page of buttons, the paging buttons and the page number.
    std::vector<engine::Handle<engine::Object>> pages;
    engine::Handle<engine::Button> previousButton;
    engine::Handle<engine::Button> nextButton;
    engine::Handle<engine::Text> pageText;

    /// Every registered scene the list opens, sorted with numbers in order (cap1game2 before
    /// cap1game10): all but the start-up scene (the list stands in for it) and the list itself.
    static std::vector<std::string> listedScenes();
    /// True once the list has been shown in this run: games then come back to it.
    static bool isRunning() { return running; }
    /// Tests only: as if the list had never been shown.
    static void resetForTests() {
        running = false;
        lastPage = 0;
    }

    /// Shows page `index` (clamped to the pages there are).
    void showPage(int index);
    int currentPage() const { return page; }

protected:
    void awake() override;

private:
    static bool running;
    // The page shown last, kept across visits so a tester comes back to where they were.
    static int lastPage;
    int page = 0;
};

}  // namespace KavoUtils::Interface::DebugUtils
