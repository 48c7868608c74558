#pragma once
// The game result screen ("Outro"): the finished game's star score as three star slots, and the
// finished game handed to the continue and restart buttons.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
class TextRenderer;
}  // namespace engine

namespace KavoUtils::Interface {

class GameControl;

class OutroScreen : public engine::Component {
public:
    /// Scene values: the filled star of each slot (shown per score band), the title and its two
    /// texts, and the screen's buttons.
    std::array<engine::Handle<engine::Object>, 3> filledStars;
    engine::Handle<engine::TextRenderer> title;
    std::string wonTitle;
    std::string lostTitle;
    engine::Handle<GameControl> gameControl;

    /// Filled stars for a star score: 0 below 50, 1 from 50, 2 from 75, 3 at 100.
    static int starCount(int starScore);
    int shownStars() const { return stars; }

protected:
    /// Reads the result before the buttons can be pressed.
    void awake() override;

private:
    int stars = 0;
};

}  // namespace KavoUtils::Interface
