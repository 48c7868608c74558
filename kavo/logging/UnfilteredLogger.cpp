/*
 * Answers true without reading the tags or the capture flag.
 */
#include "kavo/logging/UnfilteredLogger.h"

namespace KavoUtils::Common::Logging {

bool UnfilteredLogger::CanHandle(const Tags&, bool) {
    return true;
}

}  // namespace KavoUtils::Common::Logging
