#pragma once
// How far a game is from its goal, shown as "count / goal" (pies 3 / 10) beside an optional
// picture of what is counted; it bounces on every success.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Scene;
class TextRenderer;
}  // namespace engine

namespace KavoUtils::GameUtil {

class GameProgress : public engine::Component {
public:
    /// The text it writes (scene value).
    engine::Handle<engine::TextRenderer> label;
    int goal = 1;

    int count() const { return count_; }
    /// Shows `count` (clamped to 0..goal); bounces when it went up.
    void set(int count);
    /// One more success.
    void advance() { set(count_ + 1); }
    /// "count / goal".
    std::string text() const;

protected:
    void start() override;

private:
    int count_ = 0;
};

/// A progress display ("GameProgress") centred on `at`: the picture `art` ("games/pie_clock/pie_baked";
/// none when empty), fitted into 1 x 1 unit with its proportions kept, on the left of "0 / goal",
/// about 1 unit high.
GameProgress& addGameProgress(engine::Scene& scene, engine::Vec2 at, int goal, int order,
                              const std::string& art = "");

}  // namespace KavoUtils::GameUtil
