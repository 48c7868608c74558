#pragma once
// One connectivity probe.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "kavo/net/ConnectivityStatus.h"

namespace KavoUtils::Data::Connectivity {

class IConnectivityTest {
public:
    virtual ~IConnectivityTest() = default;
    /// A connected answer of an authoritative probe decides the check alone.
    virtual bool IsAuthorititive() const = 0;
    /// Raised once with the probe when it has its result, on the probe's worker thread.
    /// Subscribe before `DoTest` and unsubscribe only after the probe has stopped.
    virtual engine::Event<IConnectivityTest&>& TestComplete() = 0;
    /// NOT_CHECKED until the probe has answered; thread-safe.
    virtual ConnectivityStatus Result() const = 0;
    /// Starts the probe (on a worker thread); the routine itself ends after one frame.
    virtual engine::Routine DoTest() = 0;
};

}  // namespace KavoUtils::Data::Connectivity
