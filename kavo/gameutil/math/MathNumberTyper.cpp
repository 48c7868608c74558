/*
 * Listens to a keyboard and shows the typed digits by switching the visible child of one object
 * sequence per place. Key events arrive in onKey(), which changes a place through show(), moves
 * the typing index and refreshes the carets. No separate number is stored: Value() rebuilds it
 * from what the sequences currently show.
 */
#include "kavo/gameutil/math/MathNumberTyper.h"

#include <climits>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/gameutil/math/Blinker.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::MathUtil {

void MathNumberTyper::start() {
    if (MathKeyboard* k = keyboard.get()) {
        if (k->DivideKey || k->AddKey || k->SubKey || k->MultiplyKey)
            engine::Console::warning(
                "MathNumberTyper only supports numbers and delete, but the assigned keyboard has other keys, "
                "those will "
                "be ignored!");
        subscription = subscribe(
            k->MathKeyPressed, [this](MathKeyType type, int value, engine::Object*) { onKey(type, value); });
        // Remembered apart from the public keyboard handle, which can be reassigned, so that
        // onDestroy() removes the subscription from the keyboard it was made on.
        subscribed = keyboard;
    }
    if (useBlinkers && carretBlinkers.size() != digits.size())
        engine::Console::error("The number of digits and blinkers must mach!");
    showCaret();
}

void MathNumberTyper::onDestroy() {
    if (MathKeyboard* k = subscribed.get()) k->MathKeyPressed.remove(subscription);
}

void MathNumberTyper::show(std::size_t place, int childIndex) {
    if (place >= digits.size()) return;
    if (Visual::ObjectSequence* sequence = digits[place].get()) sequence->setCurrentChildIndex(childIndex);
}

void MathNumberTyper::showCaret() {
    if (!useBlinkers) return;
    // Once all places are filled the index equals the number of places, so with one caret per
    // place none of them blinks.
    for (std::size_t i = 0; i < carretBlinkers.size(); ++i)
        if (Blinker* b = carretBlinkers[i].get()) b->blink = static_cast<int>(i) == _currentTypingIndex;
}

void MathNumberTyper::onKey(MathKeyType type, int value) {
    if (!canType) return;
    const int places = static_cast<int>(digits.size());
    if (type == MathKeyType::NUMBER) {
        if (_currentTypingIndex < places && value >= 0 && value <= 9) {
            show(static_cast<std::size_t>(_currentTypingIndex), value);
            ++_currentTypingIndex;
        }
    } else if (type == MathKeyType::DELETE) {
        // The index is the next place to fill, so it steps back before clearing: after typing 4
        // and 2 it is 2, and delete empties place 1.
        if (_currentTypingIndex > 0) --_currentTypingIndex;
        show(static_cast<std::size_t>(_currentTypingIndex), NoValueIndex);
    }
    showCaret();
}

void MathNumberTyper::Clear() {
    for (std::size_t i = 0; i < digits.size(); ++i) show(i, NoValueIndex);
    _currentTypingIndex = 0;
    showCaret();
}

int MathNumberTyper::Value() const {
    // The digit each place shows, -1 for an empty place.
    std::vector<int> typed;
    for (const auto& place : digits) {
        const Visual::ObjectSequence* sequence = place.get();
        const int shown = sequence ? static_cast<int>(sequence->CurrentChildIndex()) : NoValueIndex;
        typed.push_back(shown == NoValueIndex || shown > 9 ? -1 : shown);
    }
    int last = static_cast<int>(typed.size()) - 1;
    while (last >= 0 && typed[static_cast<std::size_t>(last)] < 0) --last;
    // Places showing 4, empty, 7, empty give 7 + 0 * 10 + 4 * 100 = 407.
    long long value = 0, unit = 1;
    for (int i = last; i >= 0; --i) {
        const int d = typed[static_cast<std::size_t>(i)];
        if (d > 0) {
            // More places than an int holds: the number is as large as it gets.
            if (unit > INT_MAX) return INT_MAX;
            value += d * unit;
            if (value > INT_MAX) return INT_MAX;
        }
        // The unit stops growing once it passes INT_MAX, which keeps the 64-bit sum from
        // overflowing however many places there are. Zeros that far left still add nothing.
        if (unit <= INT_MAX) unit *= 10;
    }
    return static_cast<int>(value);
}

}  // namespace KavoUtils::MathUtil
