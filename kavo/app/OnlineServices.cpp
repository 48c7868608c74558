#include "kavo/app/OnlineServices.h"

namespace KavoUtils::Interface {

// The Linux desktop has no platform online services: the initialisation ends at once, not
// initialised, and start-up goes on exactly as after a failure.
void OnlineServices::initialize() {}
OnlineServices::State OnlineServices::state() {
    return State::Uninitialized;
}

}  // namespace KavoUtils::Interface
