/*
 * Formats tagged messages and turns the one-tag calls into tag-list calls. Each one-tag overload
 * builds a one-element list and forwards to the virtual overload of the same name, so a derived
 * logger implements only the list forms.
 */
#include "kavo/logging/AbstractLogger.h"

namespace KavoUtils::Common::Logging {

// An empty message keeps the blank: the tag "A" gives "[A] ".
std::string AbstractLogger::WriteTag(const Tags& tags, std::string_view message) {
    if (tags.empty()) return std::string(message);
    std::string text;
    for (const std::string& tag : tags) {
        text += '[';
        text += tag;
        text += ']';
    }
    text += ' ';
    text += message;
    return text;
}

// The explicit string_view selects the other overload; passing the plain pointer would call this
// one again without end. It also replaces null first, since a string_view cannot be built from a
// null pointer.
std::string AbstractLogger::WriteTag(const Tags& tags, const char* message) {
    return WriteTag(tags, std::string_view(message ? message : "null"));
}

// Building Tags explicitly selects the virtual overload. An empty tag still makes a one-element
// list, which WriteTag() renders as "[]".
void AbstractLogger::LogError(std::string_view tag, std::string_view message) {
    LogError(Tags{std::string(tag)}, message);
}
void AbstractLogger::LogError(std::string_view tag, std::string_view message, const engine::Object* context) {
    LogError(Tags{std::string(tag)}, message, context);
}
void AbstractLogger::LogException(std::string_view tag, std::exception_ptr exception) {
    LogException(Tags{std::string(tag)}, std::move(exception));
}
void AbstractLogger::LogException(std::string_view tag, std::exception_ptr exception,
                                  const engine::Object* context) {
    LogException(Tags{std::string(tag)}, std::move(exception), context);
}
void AbstractLogger::LogWarning(std::string_view tag, std::string_view message) {
    LogWarning(Tags{std::string(tag)}, message);
}
void AbstractLogger::LogWarning(std::string_view tag, std::string_view message,
                                const engine::Object* context) {
    LogWarning(Tags{std::string(tag)}, message, context);
}
void AbstractLogger::Log(std::string_view tag, std::string_view message) {
    Log(Tags{std::string(tag)}, message);
}
void AbstractLogger::Log(std::string_view tag, std::string_view message, const engine::Object* context) {
    Log(Tags{std::string(tag)}, message, context);
}

}  // namespace KavoUtils::Common::Logging
