#pragma once
// A row of ObjectSequences showing a multi-digit number, most significant place first.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace KavoUtils::Visual {

class ObjectSequence;

class ObjectSequenceNumberDisplay : public engine::Component {
public:
    /// Hide leading zeros.
    bool AutoHideZero = true;
    /// The digit places, most significant first; each holds one child per digit.
    std::vector<engine::Handle<ObjectSequence>> numbers;
    /// The digit child 0 shows (digit d shows child d - spritesStartFrom).
    std::int32_t spritesStartFrom = 0;
    /// The number to show; may be set directly (drawn in the next frame).
    std::int32_t currentNumber = 0;
    /// Forces a redraw in the next frame.
    bool reDraw = true;

    ObjectSequenceNumberDisplay() = default;
    ObjectSequenceNumberDisplay(const ObjectSequenceNumberDisplay& other) = default;

    /// Shows `number`; a negative number or one with more digits than places is not shown
    /// (warning) and the old digits stay.
    virtual void setNumber(std::int32_t number);

protected:
    void awake() override;
    void update() override;

    std::int32_t oldCurrentNumber = 0;
};

}  // namespace KavoUtils::Visual
