/*
 * Holds one process-wide pointer to the installed action list and answers with a do-nothing
 * default while it is null, so callers of get need no null check.
 */
#include "kavo/video/ChapterNavigation.h"

#include "engine/core/ProcessState.h"

namespace KavoUtils::Interface::Video {

namespace {
class NoChapter : public IChapterNavigation {
public:
    bool hasCurrentChapter() override { return false; }
    bool currentActionIsBlockingGame() override { return false; }
    void ProccessAction(bool) override {}
    void moveBack() override {}
};

NoChapter g_noChapter;
// Not owned: set replaces the pointer without deleting what was installed before.
IChapterNavigation* g_installed = nullptr;
// A stand-in a test installed goes with the test.
const engine::ProcessState::Registrar g_installedReset{"ChapterNavigation", [] { g_installed = nullptr; }};
}  // namespace

IChapterNavigation& ChapterNavigation::get() {
    return g_installed ? *g_installed : g_noChapter;
}

void ChapterNavigation::set(IChapterNavigation* navigation) {
    g_installed = navigation;
}

}  // namespace KavoUtils::Interface::Video
