#pragma once
// A mouse-event component whose subscribers get the object's ObjectSequenceNumberDisplay.

#include "kavo/events/GenericMouseEvent.h"
#include "kavo/visual/ObjectSequenceNumberDisplay.h"

namespace KavoUtils::Events {

class NumberDisplayMouseEvent : public GenericMouseEvent<KavoUtils::Visual::ObjectSequenceNumberDisplay> {};

}  // namespace KavoUtils::Events
