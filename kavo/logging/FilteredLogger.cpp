/*
 * Accepts a message when one of its tags is in a list that can be replaced at run time. A single
 * mutex guards the list, so a check sees either the old list or the new one, never a mixture.
 */
#include "kavo/logging/FilteredLogger.h"

#include <algorithm>

#include "engine/core/Console.h"

namespace KavoUtils::Common::Logging {

FilteredLogger::FilteredLogger(Tags handledTags) : handledTags_(std::move(handledTags)) {
    if (handledTags_.empty()) engine::Console::error("You created a FilteredLogger that can handle no tags!");
}

bool FilteredLogger::CanHandle(const Tags& tags, bool) {
    if (tags.empty()) return false;
    std::lock_guard lock(lock_);
    return std::any_of(tags.begin(), tags.end(), [this](const std::string& tag) {
        return std::find(handledTags_.begin(), handledTags_.end(), tag) != handledTags_.end();
    });
}

// Returns a copy, so the caller can read it without the lock.
Tags FilteredLogger::HandledTags() const {
    std::lock_guard lock(lock_);
    return handledTags_;
}

void FilteredLogger::HandledTags(Tags tags) {
    std::lock_guard lock(lock_);
    handledTags_ = std::move(tags);
}

}  // namespace KavoUtils::Common::Logging
