/*
 * Passes the component's own object to Done, if anyone has subscribed.
 */
#include "kavo/events/ArbitraryEvent.h"

#include "engine/core/Object.h"

namespace KavoUtils::Events {

void ArbitraryEvent::dispatchEvent() {
    if (Done.hasSubscribers()) Done.invoke(&object());
}

}  // namespace KavoUtils::Events
