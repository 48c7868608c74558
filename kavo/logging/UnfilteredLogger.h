#pragma once
// A logger that takes every message, captured or not.

#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging {

class UnfilteredLogger : public AbstractLogger {
public:
    bool CanHandle(const Tags& tags, bool isCapture) override;
};

}  // namespace KavoUtils::Common::Logging
