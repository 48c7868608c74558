#include "kavo/video/ChapterNavigation.h"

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
IChapterNavigation* g_installed = nullptr;
}  // namespace

IChapterNavigation& ChapterNavigation::get() {
    return g_installed ? *g_installed : g_noChapter;
}

void ChapterNavigation::set(IChapterNavigation* navigation) {
    g_installed = navigation;
}

}  // namespace KavoUtils::Interface::Video
