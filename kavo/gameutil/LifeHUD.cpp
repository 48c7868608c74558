#include "kavo/gameutil/LifeHUD.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace KavoUtils::GameUtil {

// A copied HUD has its hearts at creation; one built in code gets them after addComponent,
// so the count is taken again before the first frame.
void LifeHUD::awake() {
    if (!hearts.empty()) setUp();
}

void LifeHUD::start() {
    if (!isSetUp_) setUp();
}

void LifeHUD::setUp() {
    isSetUp_ = true;
    _currentLifes = static_cast<std::int32_t>(hearts.size());
    lifeHUDElements.clear();
    for (LifeHUDElement* e : object().getComponentsInChildren<LifeHUDElement>(true))
        lifeHUDElements.push_back(e->handle<LifeHUDElement>());
}

std::int32_t LifeHUD::decreaseLifes() {
    if (!isSetUp_) setUp();
    --_currentLifes;
    if (_currentLifes < 0) {
        _currentLifes = 0;
        engine::Console::error("Lives tryed to diip below 0. Bug?", &object());
    }
    const auto index = static_cast<std::size_t>(_currentLifes);
    if (index < hearts.size())
        if (engine::SpriteRenderer* heart = hearts[index].get()) heart->setEnabled(false);
    for (const auto& element : lifeHUDElements)
        if (LifeHUDElement* e = element.get()) e->LostLife();
    return _currentLifes;
}

}  // namespace KavoUtils::GameUtil
