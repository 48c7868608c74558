#pragma once
// Turns key presses of a MathKeyboard into a number shown with digit places.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kavo/gameutil/math/MathKeyboard.h"

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::MathUtil {

class Blinker;

/// Each digit place is an object sequence whose child i shows digit i and whose child
/// `NoValueIndex` shows an empty place. Only number keys and delete are used; the typer is
/// wired when it starts.
class MathNumberTyper : public engine::Component {
public:
    engine::Handle<MathKeyboard> keyboard;
    /// The places, left to right.
    std::vector<engine::Handle<Visual::ObjectSequence>> digits;
    int NoValueIndex = 10;
    bool useBlinkers = false;
    /// One caret per place.
    std::vector<engine::Handle<Blinker>> carretBlinkers;
    bool canType = true;

    /// The typed digits read as a decimal number: empty places at the right end are skipped,
    /// an empty place inside counts 0; nothing typed is 0.
    int Value() const;
    /// Every place empty, typing from the first place again.
    void Clear();
    int currentTypingIndex() const { return _currentTypingIndex; }
    /// Handles one key as a press on the keyboard would.
    void onKey(MathKeyType type, int value);

protected:
    void start() override;
    void onDestroy() override;

private:
    void show(std::size_t place, int childIndex);
    void showCaret();

    int _currentTypingIndex = 0;
    engine::Handle<MathKeyboard> subscribed;
    engine::EventId subscription = 0;
};

}  // namespace KavoUtils::MathUtil
