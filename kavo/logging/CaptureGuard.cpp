/*
 * Holds a per-thread flag that marks console capture as ignored, so one thread's setting does not
 * affect another's.
 */
#include "kavo/logging/CaptureGuard.h"

namespace KavoUtils::Common::Logging {

thread_local bool CaptureGuard::_IgnoreCapture = false;

bool CaptureGuard::IgnoreCapture() {
    return _IgnoreCapture;
}
void CaptureGuard::IgnoreCapture(bool value) {
    _IgnoreCapture = value;
}

CaptureGuard::Scope::Scope() : previous_(_IgnoreCapture) {
    _IgnoreCapture = true;
}
// Restores the earlier value instead of false, so an inner scope's end leaves the outer one in
// force.
CaptureGuard::Scope::~Scope() {
    _IgnoreCapture = previous_;
}

}  // namespace KavoUtils::Common::Logging
