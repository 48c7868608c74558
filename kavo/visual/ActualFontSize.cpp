/*
 * Copies the text's resolved font size on every update; without a text component the last value
 * stays.
 */
#include "kavo/visual/ActualFontSize.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace KavoUtils::Visual {

void ActualFontSize::update() {
    if (const engine::Text* t = object().getComponent<engine::Text>())
        FontSize = static_cast<float>(t->resolvedFontSize());
}

}  // namespace KavoUtils::Visual
