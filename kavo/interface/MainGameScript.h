#pragma once
// The base of every game controller, and the one way a game ends.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace KavoUtils::Interface {

class MainGameScript : public engine::Component {
public:
    /// Ends the game once: 1 = won, anything else = lost. Stops all sounds, leaves the game's
    /// outro movie request ("c" + chapter + "o" + game + "g"/"b" + ".mp4"), navigates to the
    /// video player and moves the open chapter past the game. With no chapter open (a game opened
    /// on its own) it names no movie and goes back to the debug scene list when that runs, else
    /// to "Interface". A second call only warns.
    virtual void die(int state);

    bool isGameDead() const { return gameIsDead; }

    /// The outro movie of game `game` in the chapter counted from 0: "c1o3g.mp4" for a won
    /// game 3 of chapter index 0.
    static std::string outroMovieName(int chapterIndex, int game, bool won);

protected:
    bool gameIsDead = false;

private:
    void end(int state);
    engine::Routine endWhenShown(int state);
};

}  // namespace KavoUtils::Interface
