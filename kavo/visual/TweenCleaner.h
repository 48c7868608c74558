#pragma once
// Destroys its object at the end of the frame in which it is told that its motion is done
// (call dispatchEvent(), typically from a tween's completion).

#include "kavo/events/ArbitraryEvent.h"

namespace KavoUtils::Visual {

class TweenCleaner : public KavoUtils::Events::ArbitraryEvent {
protected:
    void awake() override;

private:
    engine::Routine destroyAtEndOfFrame();
};

}  // namespace KavoUtils::Visual
