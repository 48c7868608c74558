#pragma once
// Shows, for inspection, the font size the object's UI text really uses after best fit.

#include "engine/core/Component.h"

namespace KavoUtils::Visual {

class ActualFontSize : public engine::Component {
public:
    float FontSize = 0;

protected:
    void update() override;
};

}  // namespace KavoUtils::Visual
