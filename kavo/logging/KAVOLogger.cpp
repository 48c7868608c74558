/*
 * Feeds messages from two directions to one ordered list of loggers. The reporting calls fetch the
 * single instance, creating it on first use, and enter the dispatch methods with isCapture false.
 * Console messages arrive in Capture, get tags that match their type and enter the same methods
 * with isCapture true. A dispatch walks the list that Snapshot returns, while registration and
 * removal replace that list with a changed copy, so neither has to wait for the other's work.
 * KeepEarlyMessages has an effect only before Init, which takes over what was kept and replays it
 * to the new loggers.
 */
#include "kavo/logging/KAVOLogger.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Console.h"
#include "kavo/logging/CaptureGuard.h"

namespace KavoUtils::Common::Logging {

// Null until Init publishes the instance. The release store there pairs with the acquire loads, so
// a thread that sees the pointer also sees the constructed object behind it.
std::atomic<KAVOLogger*> KAVOLogger::_Instance{nullptr};

namespace {
const Tags kNoTags;
const Tags kErrorTags{"ERROR"};
const Tags kAssertTags{"ASSERT"};
const Tags kWarningTags{"WARNING"};
const Tags kExceptionTags{"EXCEPTION"};

// Console messages reported before the log files exist, kept for Init. Bounded, so a program
// that never starts its logging does not grow without end.
struct EarlyMessages {
    static constexpr std::size_t kMax = 10000;
    std::mutex lock;
    std::optional<engine::EventId> handler;
    std::vector<std::pair<std::string, engine::LogType>> kept;
    // Beyond kMax messages are only counted: of 10003 reported, the first 10000 stay in kept and
    // dropped becomes 3.
    std::size_t dropped = 0;
};

EarlyMessages& earlyMessages() {
    // The console handler keeps a reference to this object and may run on another thread during
    // exit, so it must outlast static destruction.
    static EarlyMessages* early = new EarlyMessages();  // never deleted, as the front end
    return *early;
}
}  // namespace

void KAVOLogger::KeepEarlyMessages() {
    if (_Instance.load(std::memory_order_acquire)) return;
    EarlyMessages& early = earlyMessages();
    // Held from the test of handler until its id is stored, so two threads calling at once
    // subscribe only one handler and no message is kept twice.
    std::lock_guard lock(early.lock);
    if (early.handler) return;
    early.handler = engine::Console::addThreadedHandler(
        [&early](const std::string& message, const std::string&, engine::LogType type) {
            std::lock_guard held(early.lock);
            if (early.kept.size() < EarlyMessages::kMax)
                early.kept.emplace_back(message, type);
            else
                ++early.dropped;
        });
}

// The list starts empty but never null, because the dispatch methods dereference it unchecked. It
// is set before the subscription below, which can bring in a message from another thread at once.
KAVOLogger::KAVOLogger() : loggers_(std::make_shared<const LoggerList>()) {
    engine::Console::addThreadedHandler([this](const std::string& message, const std::string&,
                                               engine::LogType type) { Capture(message, type); });
}

// The pointer is tested first without the lock, as every report passes through here, and again
// under it, because another thread may have finished the setup while this one waited.
void KAVOLogger::Init() {
    if (_Instance.load(std::memory_order_acquire)) return;
    static std::mutex initLock;
    std::lock_guard lock(initLock);
    if (_Instance.load(std::memory_order_acquire)) return;
    // What was kept since the program started is taken over first, so nothing is kept twice.
    std::vector<std::pair<std::string, engine::LogType>> early;
    std::size_t dropped = 0;
    {
        EarlyMessages& e = earlyMessages();
        std::optional<engine::EventId> handler;
        {
            std::lock_guard held(e.lock);
            handler.swap(e.handler);
        }
        // Removed outside the lock: the console may be calling the handler right now.
        if (handler) engine::Console::removeThreadedHandler(*handler);
        // Locked again only after the handler is removed: a message may have been added since the
        // first block released the lock, and reading the list now includes it.
        std::lock_guard held(e.lock);
        early.swap(e.kept);
        dropped = std::exchange(e.dropped, 0);
    }
    // Never deleted: worker threads may still report while the process exits.
    auto* instance = new KAVOLogger();
    // Published before the file logger exists, so that what its creation reports (and any
    // front-end call made meanwhile on this thread) finds the instance instead of creating another.
    _Instance.store(instance, std::memory_order_release);
    instance->FileLogger = std::make_shared<File::FileLogger>();
    // Comes back into Init through Instance on this same thread. The pointer is already set, so
    // that call returns at its first test and does not try to take initLock, which this thread
    // holds and which is not recursive.
    RegisterLogger(std::make_shared<DefaultLogger>());
    // Registration order is dispatch order: the DefaultLogger gets a message before the file
    // logger does.
    RegisterLogger(instance->FileLogger);
    // Already on the console: only the loggers that take captured messages get them now.
    for (const auto& [message, type] : early) instance->Capture(message, type);
    if (dropped)
        engine::Console::warning("KAVOLogger: " + std::to_string(dropped) +
                                 " messages of the start-up were not kept for the log file");
}

KAVOLogger& KAVOLogger::Instance() {
    Init();
    return *_Instance.load(std::memory_order_acquire);
}

std::vector<std::shared_ptr<AbstractLogger>> KAVOLogger::Loggers() const {
    return *Snapshot();
}

// Copies the pointer under the lock, not the loggers. The caller's copy keeps that list and its
// loggers alive, so a logger removed during a walk can still get the current message and is not
// destroyed in the middle of it.
std::shared_ptr<const KAVOLogger::LoggerList> KAVOLogger::Snapshot() const {
    std::lock_guard lock(listLock_);
    return loggers_;
}

void KAVOLogger::RegisterLogger(std::shared_ptr<AbstractLogger> logger) {
    if (!logger) throw std::invalid_argument("logger");
    KAVOLogger& self = Instance();
    bool added = false;
    {
        std::lock_guard lock(self.listLock_);
        const LoggerList& current = *self.loggers_;
        // Compares pointers, so two separate loggers of the same class can both be registered.
        if (std::find(current.begin(), current.end(), logger) == current.end()) {
            // Another thread may be walking the current list, so the logger goes into a copy. A
            // walk that began with two loggers ends with those two; the next snapshot after the
            // swap has three.
            auto next = std::make_shared<LoggerList>(current);
            next->push_back(std::move(logger));
            self.loggers_ = std::move(next);
            added = true;
        }
    }
    // Reported after the lock is released: the console calls Capture on this thread, and Snapshot
    // then takes listLock_ again.
    if (!added) engine::Console::error("Logger already registered");
}

void KAVOLogger::RemoveLogger(const std::shared_ptr<AbstractLogger>& logger) {
    if (!logger) throw std::invalid_argument("logger");
    // Comes before the search, so the warning is given even when this logger turns out not to be
    // registered.
    if (dynamic_cast<DefaultLogger*>(logger.get())) ReportRemovingDefaultLogger();
    KAVOLogger& self = Instance();
    bool removed = false;
    {
        std::lock_guard lock(self.listLock_);
        const LoggerList& current = *self.loggers_;
        auto it = std::find(current.begin(), current.end(), logger);
        if (it != current.end()) {
            auto next = std::make_shared<LoggerList>(current);
            // The iterator belongs to the old list. Its distance from the beginning, 1 for the
            // second logger, finds the same element in the copy.
            next->erase(next->begin() + (it - current.begin()));
            self.loggers_ = std::move(next);
            removed = true;
        }
    }
    if (!removed) engine::Console::warning("Logger not registered");
}

void KAVOLogger::ReportRemovingDefaultLogger() {
    engine::Console::warning("Removing default logger");
}

void KAVOLogger::ReportFileWriterNotRegistered() {
    engine::Console::error("File writer not registered");
}

void KAVOLogger::Capture(const std::string& message, engine::LogType type) {
    // Tested before the type, so an ignored message reaches no logger whatever its type is.
    if (CaptureGuard::IgnoreCapture()) return;
    switch (type) {
        case engine::LogType::Error:
            LogErrorInternal(message, kErrorTags, true);
            return;
        case engine::LogType::Assert:
            LogErrorInternal(message, kAssertTags, true);
            return;
        case engine::LogType::Warning:
            LogWarningInternal(message, kWarningTags, true);
            return;
        case engine::LogType::Log:
            LogInternal(message, kNoTags, true);
            return;
        // The console's exception text is an error message here, not an exception object.
        case engine::LogType::Exception:
            LogErrorInternal(message, kExceptionTags, true);
            return;
    }
    // Each case returns, so only a value outside the enumerators above gets here.
    throw std::out_of_range("type");
}

// Dispatch: every logger that can handle the tags, in registration order. What a logger throws
// ends the walk and reaches the reporting code.

void KAVOLogger::LogInternal(std::string_view message, const Tags& tags, bool isCapture) {
    // The snapshot is held for the whole walk but listLock_ is not, so a logger may itself report,
    // register or remove loggers while it handles a message. It also means that several threads
    // can be inside the same logger at once, and loggers have to do their own locking.
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->Log(tags, message);
}

void KAVOLogger::LogInternal(std::string_view message, const engine::Object* context, const Tags& tags,
                             bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->Log(tags, message, context);
}

void KAVOLogger::LogWarningInternal(std::string_view message, const Tags& tags, bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->LogWarning(tags, message);
}

void KAVOLogger::LogWarningInternal(std::string_view message, const engine::Object* context, const Tags& tags,
                                    bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->LogWarning(tags, message, context);
}

// Captured errors, asserts and console exceptions all arrive here, told apart only by their tag.
void KAVOLogger::LogErrorInternal(std::string_view message, const Tags& tags, bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->LogError(tags, message);
}

void KAVOLogger::LogErrorInternal(std::string_view message, const engine::Object* context, const Tags& tags,
                                  bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->LogError(tags, message, context);
}

// Reached only from the reporting overloads, with isCapture false, since Capture passes console
// exceptions on as error text.
void KAVOLogger::LogExceptionInternal(const std::exception_ptr& exception, const Tags& tags, bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->LogException(tags, exception);
}

void KAVOLogger::LogExceptionInternal(const std::exception_ptr& exception, const engine::Object* context,
                                      const Tags& tags, bool isCapture) {
    const auto loggers = Snapshot();
    for (const auto& logger : *loggers)
        if (logger->CanHandle(tags, isCapture)) logger->LogException(tags, exception, context);
}

// Reporting overloads.

void KAVOLogger::Log(std::string_view m) {
    Instance().LogInternal(m, kNoTags, false);
}
void KAVOLogger::Log(std::string_view m, const engine::Object* c) {
    Instance().LogInternal(m, c, kNoTags, false);
}
void KAVOLogger::Log(std::string_view m, std::string_view tag) {
    // The tag becomes a list of one, so CanHandle has a single form to judge. An empty string
    // still counts as one tag.
    Instance().LogInternal(m, Tags{std::string(tag)}, false);
}
void KAVOLogger::Log(std::string_view m, const engine::Object* c, std::string_view tag) {
    Instance().LogInternal(m, c, Tags{std::string(tag)}, false);
}
void KAVOLogger::Log(std::string_view m, const Tags& tags) {
    Instance().LogInternal(m, tags, false);
}
void KAVOLogger::Log(std::string_view m, const engine::Object* c, const Tags& tags) {
    Instance().LogInternal(m, c, tags, false);
}
void KAVOLogger::Log(std::string_view m, std::initializer_list<std::string> tags) {
    // The conversion selects the Tags overload; passing the list on unconverted would call this
    // method again without end.
    Log(m, Tags(tags));
}
void KAVOLogger::Log(std::string_view m, const engine::Object* c, std::initializer_list<std::string> tags) {
    Log(m, c, Tags(tags));
}

// A warning reported here carries just the caller's tags, while a captured one is tagged WARNING.
// Errors and exceptions follow the same rule with their own tags.
void KAVOLogger::LogWarning(std::string_view m) {
    Instance().LogWarningInternal(m, kNoTags, false);
}
void KAVOLogger::LogWarning(std::string_view m, const engine::Object* c) {
    Instance().LogWarningInternal(m, c, kNoTags, false);
}
void KAVOLogger::LogWarning(std::string_view m, std::string_view tag) {
    Instance().LogWarningInternal(m, Tags{std::string(tag)}, false);
}
void KAVOLogger::LogWarning(std::string_view m, const engine::Object* c, std::string_view tag) {
    Instance().LogWarningInternal(m, c, Tags{std::string(tag)}, false);
}
void KAVOLogger::LogWarning(std::string_view m, const Tags& tags) {
    Instance().LogWarningInternal(m, tags, false);
}
void KAVOLogger::LogWarning(std::string_view m, const engine::Object* c, const Tags& tags) {
    Instance().LogWarningInternal(m, c, tags, false);
}
void KAVOLogger::LogWarning(std::string_view m, std::initializer_list<std::string> tags) {
    LogWarning(m, Tags(tags));
}
void KAVOLogger::LogWarning(std::string_view m, const engine::Object* c,
                            std::initializer_list<std::string> tags) {
    LogWarning(m, c, Tags(tags));
}

void KAVOLogger::LogError(std::string_view m) {
    Instance().LogErrorInternal(m, kNoTags, false);
}
void KAVOLogger::LogError(std::string_view m, const engine::Object* c) {
    Instance().LogErrorInternal(m, c, kNoTags, false);
}
void KAVOLogger::LogError(std::string_view m, std::string_view tag) {
    Instance().LogErrorInternal(m, Tags{std::string(tag)}, false);
}
void KAVOLogger::LogError(std::string_view m, const engine::Object* c, std::string_view tag) {
    Instance().LogErrorInternal(m, c, Tags{std::string(tag)}, false);
}
void KAVOLogger::LogError(std::string_view m, const Tags& tags) {
    Instance().LogErrorInternal(m, tags, false);
}
void KAVOLogger::LogError(std::string_view m, const engine::Object* c, const Tags& tags) {
    Instance().LogErrorInternal(m, c, tags, false);
}
void KAVOLogger::LogError(std::string_view m, std::initializer_list<std::string> tags) {
    LogError(m, Tags(tags));
}
void KAVOLogger::LogError(std::string_view m, const engine::Object* c,
                          std::initializer_list<std::string> tags) {
    LogError(m, c, Tags(tags));
}

// The parameter shares ownership of the exception, so it stays alive until the last logger has
// returned, even when the caller is no longer in a catch handler.
void KAVOLogger::LogException(std::exception_ptr e) {
    Instance().LogExceptionInternal(e, kNoTags, false);
}
void KAVOLogger::LogException(std::exception_ptr e, const engine::Object* c) {
    Instance().LogExceptionInternal(e, c, kNoTags, false);
}
void KAVOLogger::LogException(std::exception_ptr e, std::string_view tag) {
    Instance().LogExceptionInternal(e, Tags{std::string(tag)}, false);
}
void KAVOLogger::LogException(std::exception_ptr e, const engine::Object* c, std::string_view tag) {
    Instance().LogExceptionInternal(e, c, Tags{std::string(tag)}, false);
}
void KAVOLogger::LogException(std::exception_ptr e, const Tags& tags) {
    Instance().LogExceptionInternal(e, tags, false);
}
void KAVOLogger::LogException(std::exception_ptr e, const engine::Object* c, const Tags& tags) {
    Instance().LogExceptionInternal(e, c, tags, false);
}
void KAVOLogger::LogException(std::exception_ptr e, std::initializer_list<std::string> tags) {
    LogException(std::move(e), Tags(tags));
}
void KAVOLogger::LogException(std::exception_ptr e, const engine::Object* c,
                              std::initializer_list<std::string> tags) {
    LogException(std::move(e), c, Tags(tags));
}

}  // namespace KavoUtils::Common::Logging
