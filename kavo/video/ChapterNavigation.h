#pragma once
// What the video player's navigator needs from the chapter's action list: whether a chapter is
// open, whether its current action holds the player, and moving the list on. The action list
// installs itself here; until it does, there is no chapter and movies go to their target scene.

namespace KavoUtils::Interface::Video {

class IChapterNavigation {
public:
    virtual ~IChapterNavigation() = default;
    /// A chapter is open (its current action is where the user is).
    virtual bool hasCurrentChapter() = 0;
    /// The current action is a game that holds the player after its outro (a GAME whose
    /// sub-type is not NONE_BLOCKING_OUTRO).
    virtual bool currentActionIsBlockingGame() = 0;
    /// Runs the current action, moving to the next one first when `advanceBeforeProccess`.
    virtual void ProccessAction(bool advanceBeforeProccess) = 0;
    /// Moves the current action back by one (no bound check, as the action list does).
    virtual void moveBack() = 0;
};

struct ChapterNavigation {
    /// The installed action list, or the default that answers "no chapter" and does nothing.
    static IChapterNavigation& get();
    /// Installs `navigation` (which must outlive every use); null restores the default.
    static void set(IChapterNavigation* navigation);
};

}  // namespace KavoUtils::Interface::Video
