/*
 * Starts the platform's services once, then polls their state on each update until it is no longer
 * Initializing and passes the outcome to the subscribers.
 */
#include "kavo/app/OnlineServicesInit.h"

#include "engine/core/Console.h"
#include "engine/runtime/Frames.h"
#include "kavo/app/OnlineServices.h"

namespace KavoUtils::Interface {

void OnlineServicesInit::start() {
    try {
        OnlineServices::initialize();
    } catch (...) {
        engine::Console::exception(std::current_exception(), &object());
    }
}

void OnlineServicesInit::update() {
    if (dispatched) return;
    const OnlineServices::State state = OnlineServices::state();
    if (state == OnlineServices::State::Initializing) {
        engine::Frames::keepAwake();
        return;
    }
    // Set before the handlers run, so an update reached from inside one cannot raise the event
    // again.
    dispatched = true;
    InitComplete.invoke(state == OnlineServices::State::Initialized);
}

}  // namespace KavoUtils::Interface
