#pragma once
// The star-scored game that ended last, kept for the result screen that follows it.

#include <string>

namespace KavoUtils::Interface {

class LastFinishedGame {
public:
    /// Whether a game has been recorded; its chapter and game numbers (from 1) when so.
    static bool recorded;
    static int capIndex;
    static int gameIndex;

    /// Records the game of scene `sceneName` (named "cap" + N + "game" + M). A scene not named so
    /// is warned about and leaves no record, so the result screen offers no restart.
    static bool record(const std::string& sceneName);
    static void clear();
};

}  // namespace KavoUtils::Interface
