#pragma once
// A logger that takes only messages carrying at least one of its handled tags.

#include <mutex>

#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging {

class FilteredLogger : public AbstractLogger {
public:
    /// With no handled tags the logger reports an error and handles nothing.
    explicit FilteredLogger(Tags handledTags);

    /// True when some tag of the message equals (case-sensitive) a handled tag; never for an
    /// untagged message. `isCapture` plays no part.
    bool CanHandle(const Tags& tags, bool isCapture) override;

    Tags HandledTags() const;
    /// May be changed while other threads log.
    void HandledTags(Tags tags);

private:
    mutable std::mutex lock_;
    Tags handledTags_;
};

}  // namespace KavoUtils::Common::Logging
