/*
 * Splits a number into decimal digits and gives each to the ObjectSequence at the same position.
 * Numbers come through setNumber(), or by writing currentNumber, which update() compares with
 * oldCurrentNumber and passes on.
 */
#include "kavo/visual/ObjectSequenceNumberDisplay.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/common/TemplateCopy.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Visual {

// In a copied object the handles still name the template's places, so they are redirected before
// drawing.
void ObjectSequenceNumberDisplay::awake() {
    for (auto& place : numbers) place = Common::componentInCopy(place, object());
}

void ObjectSequenceNumberDisplay::setNumber(std::int32_t number) {
    // Both fields are compared because a direct write makes currentNumber equal to `number` before
    // anything is drawn.
    if (number == currentNumber && number == oldCurrentNumber) return;
    if (number < 0) {
        engine::Console::warning("Cannot display " + std::to_string(number) + ". Value must be positive.");
        return;
    }
    std::string digits = std::to_string(number);
    // This check also keeps the unsigned subtraction below from wrapping.
    if (digits.size() > numbers.size()) {
        engine::Console::warning("Cannot display " + std::to_string(number) +
                                 ". Maximum amount of digits is: " + std::to_string(numbers.size()));
        return;
    }
    // With 3 places 42 becomes "042", so digits[i] belongs to numbers[i].
    digits.insert(0, numbers.size() - digits.size(), '0');
    // Places hidden for an earlier, shorter number must come back before leading zeros are hidden
    // again.
    for (const auto& place : numbers)
        if (ObjectSequence* s = place.get()) s->object().setActive(true);
    bool started = false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ObjectSequence* place = numbers[i].get();
        const int d = digits[i] - '0';
        if (!started && AutoHideZero && d == 0) {
            if (place) place->object().setActive(false);
            continue;
        }
        // From the first non-zero digit on, zeros are drawn: 105 keeps its middle 0.
        started = true;
        // With spritesStartFrom 1, digit 4 shows child 3.
        if (place) place->setCurrentChildIndex(d - spritesStartFrom);
    }
    if (!started && !numbers.empty()) {
        // The number is 0 with hidden zeros: one 0 stays visible in the last place.
        if (ObjectSequence* last = numbers.back().get()) {
            last->setCurrentChildIndex(0);
            last->object().setActive(true);
        }
    }
    currentNumber = number;
    oldCurrentNumber = number;
}

void ObjectSequenceNumberDisplay::update() {
    if (numbers.empty()) return;
    if (currentNumber != oldCurrentNumber || reDraw) {
        setNumber(currentNumber);
        reDraw = false;
    }
}

}  // namespace KavoUtils::Visual
