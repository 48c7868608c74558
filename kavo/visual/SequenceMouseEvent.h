#pragma once
// A mouse-event component whose subscribers get the object's ObjectSequence.

#include "kavo/events/GenericMouseEvent.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Events {

class SequenceMouseEvent : public GenericMouseEvent<KavoUtils::Visual::ObjectSequence> {};

}  // namespace KavoUtils::Events
