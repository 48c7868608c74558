/*
 * Builds and updates the "count / goal" display. addGameProgress makes a root object with an
 * optional icon and a text child, then hands the text to GameProgress through a handle. After
 * that, set() is the only way the count changes: it clamps the value, rewrites the label and
 * bounces it on a rise.
 */
#include "kavo/gameutil/GameProgress.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/SceneBasics.h"

namespace KavoUtils::GameUtil {

std::string GameProgress::text() const {
    return std::to_string(count_) + " / " + std::to_string(goal);
}

// Writes the label again, so a goal or label assigned between building and starting is shown
// without waiting for the first set().
void GameProgress::start() {
    if (auto* t = label.get()) t->text = text();
}

void GameProgress::set(int count) {
    // The inner max keeps the upper bound at 0 or more, because std::clamp needs its low bound not
    // to exceed its high one. At goal 10, advance() from 10 asks for 11, gets 10 and so does not
    // bounce.
    const int shown = std::clamp(count, 0, std::max(goal, 0));
    const bool up = shown > count_;
    count_ = shown;
    if (auto* t = label.get()) {
        t->text = text();
        if (up) {
            // Grows and comes back once; a bounce still going ends first, so it never stays big.
            engine::Tweens::kill(t->object(), true);
            t->object().transform().setLocalScale({1, 1, 1});
            engine::Tweens::scale(t->object(), 1.35f, 0.15f).loops(2, engine::LoopType::Yoyo);
        }
    }
}

GameProgress& addGameProgress(engine::Scene& scene, engine::Vec2 at, int goal, int order,
                              const std::string& art) {
    engine::Object* root = scene.createObject("GameProgress");
    root->transform().setPosition({at.x, at.y, 0});
    const float textX = art.empty() ? 0.f : 0.55f;
    if (!art.empty()) {
        // The picture fits a 1 x 1 box and keeps its proportions (a tall bag, a wide figure).
        auto& icon = Common::addSprite(root, "GameProgressIcon", art, {-1.1f, 0}, {1.0f, 1.0f}, order);
        if (icon.sprite) {
            const engine::Vec2 own = icon.sprite->size();
            // A sprite with a zero side would divide by zero or vanish, so it keeps the 1 x 1 size
            // given above. Otherwise the longer side becomes 1: a 2 x 4 sprite gets fit 0.25 and
            // size 0.5 x 1.
            if (own.x > 0 && own.y > 0) {
                const float fit = 1.0f / std::max(own.x, own.y);
                icon.size = {own.x * fit, own.y * fit};
            }
        }
    }
    engine::Object* textObject = engine::Object::create("GameProgressText", root);
    textObject->transform().setLocalPosition({textX, 0, 0});
    auto& t = textObject->addComponent<engine::TextRenderer>();
    t.font = "LiberationSans-Bold";
    t.fontSize = 8;
    t.rectSize = {2.6f, 1.0f};
    t.alignment = engine::TextAlignment::Center;
    t.color = engine::Color::white();
    t.outlineWidth = 0.14f;
    t.outlineColor = engine::Color::hex(0x1d3557);
    t.sortingOrder = order;
    auto& progress = root->addComponent<GameProgress>();
    progress.goal = goal;
    progress.label = t.handle<engine::TextRenderer>();
    // Needs the goal set above; the count is still 0, so goal 10 gives "0 / 10".
    t.text = progress.text();
    return progress;
}

}  // namespace KavoUtils::GameUtil
