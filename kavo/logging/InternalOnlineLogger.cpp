/*
 * Collects log records from reporting threads and posts them in encrypted, signed batches. Init
 * creates the component, awake publishes the queue and checks the opt-out marker and the keys, and
 * SwitchCheckRoutine then asks the web site whether to send. If it may, SendLoop keeps draining
 * the queue until quitting starts. The routines and the reporting threads share just the queue,
 * whose own lock guards its records and state; once it is closed it stays closed and Append drops
 * what arrives.
 */
#include "kavo/logging/InternalOnlineLogger.h"

#include <openssl/rand.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "kavo/logging/ExceptionInfo.h"
#include "kavo/logging/OnlineLoggerCrypto.h"
#include "kavo/logging/StackTrace.h"
#include "kavo/net/APIClient.h"
#include "kavo/net/CertHandlerManager.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Common::Logging::Online {

/// The queue lives apart from the component so that threads that report never touch a
/// component the main thread may be destroying.
struct InternalOnlineLogger::Queue {
    // Pending holds records until the switch answers, Sending means it said yes, and Closed
    // refuses records. Nothing leads out of Closed, so a late answer cannot reopen a queue that
    // quitting has shut.
    enum class State { Pending, Sending, Closed };
    mutable std::mutex lock;
    std::deque<LogData> records;
    State state = State::Pending;
    std::string uuid;
    std::string productID;
};

namespace {
std::mutex g_lock;  // guards g_queue only
std::shared_ptr<InternalOnlineLogger::Queue> g_queue;
InternalOnlineLogger* g_instance = nullptr;  // main thread

// The returned copy keeps the queue alive for the caller, even if the component is destroyed right
// after g_lock is released.
std::shared_ptr<InternalOnlineLogger::Queue> currentQueue() {
    std::lock_guard lock(g_lock);
    return g_queue;
}

// State and records change under one lock, so no Append can slip a record in after the clearing.
void closeQueue(InternalOnlineLogger::Queue& q) {
    std::lock_guard lock(q.lock);
    q.state = InternalOnlineLogger::Queue::State::Closed;
    q.records.clear();
}

// RAND_bytes returns 1 on success. Otherwise the low 32 bits of the steady clock are used, so
// callers get a value in either case and need no error path.
std::uint32_t randomWord() {
    std::uint32_t v = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
        v = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return v;
}

std::string newGuid() {
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t w = randomWord();
        for (int j = 0; j < 4; ++j) b[i + j] = static_cast<unsigned char>(w >> (8 * j));
    }
    // Only the high bits are replaced: a byte 6 of 0xA7 becomes 0x47, and a byte 8 of 0xFF becomes
    // 0xBF below. The remaining bits stay random.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hex digits, 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 15]);
    }
    return out;
}

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    const auto begin = s.find_first_not_of(ws);
    if (begin == std::string::npos) return {};
    // The last search cannot fail, since a non-blank character was found above. For " 1\n" both
    // positions are 1, so the length is 1 and the result is "1".
    return s.substr(begin, s.find_last_not_of(ws) - begin + 1);
}

std::string joinUrl(std::string base, const std::string& path) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + path;
}

// Ten seconds, used for the switch request and for each batch.
constexpr long kRequestTimeoutMs = 10000;
}  // namespace

// The queue exists from construction on, so the methods that lock Unsent need no null check.
InternalOnlineLogger::InternalOnlineLogger() : Unsent(std::make_shared<Queue>()) {}

InternalOnlineLogger::~InternalOnlineLogger() {
    engine::Application::quitting().removeKey(this);
    closeQueue(*Unsent);
    {
        std::lock_guard lock(g_lock);
        // The global pointer is cleared only if it still refers to this component's queue, so a
        // queue published later by another instance stays in place.
        if (g_queue == Unsent) g_queue.reset();
    }
    if (g_instance == this) g_instance = nullptr;
}

void InternalOnlineLogger::Init() {
    // g_instance is set by awake, so a second call finds it there and creates no second host.
    if (g_instance) return;
    engine::Object* host = engine::Object::create("OnlineLogger");
    engine::Object::dontDestroyOnLoad(host);
    host->addComponent<InternalOnlineLogger>();
}

InternalOnlineLogger* InternalOnlineLogger::Instance() {
    if (!g_instance) engine::Console::error("Call Init first!");
    return g_instance;
}

engine::Object* InternalOnlineLogger::Host() {
    return g_instance ? &g_instance->object() : nullptr;
}

// Two steps up from "<app data>/kavo/<product>" lead to "<app data>", so one marker there covers
// the products that share the folder. The path must not end in a slash, because the first
// parent_path would then remove just the slash.
std::string InternalOnlineLogger::OptOutMarkerPath() {
    const std::filesystem::path config(engine::Paths::configPath());  // <app data>/kavo/<product>
    return (config.parent_path().parent_path() / "KAVO_DISABLE_LOGGING").string();
}

void InternalOnlineLogger::awake() {
    g_instance = this;
    // The stored identity is "<anything>,<uuid>"; without one the run gets a fresh identity.
    UUID.clear();
    if (engine::PreferenceStore::hasKey("OnlineLogger")) {
        const std::string stored = engine::PreferenceStore::getString("OnlineLogger");
        const auto comma = stored.find(',');
        // Takes the text between the first and second comma: in "ab,xyz,c" the commas are at 2 and
        // 6, giving 3 characters from position 3, "xyz". Without a second comma the count becomes
        // huge and substr stops at the end of the string.
        if (comma != std::string::npos)
            UUID = stored.substr(comma + 1, stored.find(',', comma + 1) - comma - 1);
    }
    if (UUID.empty()) UUID = newGuid();
    {
        // Append copies both values from the queue into each record, so they must be set before
        // the queue is published below.
        std::lock_guard lock(Unsent->lock);
        Unsent->uuid = UUID;
        Unsent->productID = ProductID;
    }
    {
        // From here on Log can find the queue. Publishing it before the checks keeps early
        // messages waiting in it; a check that fails closes the queue and discards them.
        std::lock_guard lock(g_lock);
        g_queue = Unsent;
    }

    // With an error code, exists does not throw: a path that cannot be examined counts as having
    // no marker. The marker's content is not read.
    std::error_code ec;
    if (std::filesystem::exists(OptOutMarkerPath(), ec)) {
        closeQueue(*Unsent);
        return;
    }
    const auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    if (!config) {
        engine::Console::error("OnlineLogger: there is no product configuration; online logging is off");
        closeQueue(*Unsent);
        return;
    }
    Crypto = std::make_unique<OnlineLoggerCrypto>(config->key("ONLINE_LOG_AES_KEY"),
                                                  config->key("ONLINE_LOG_AES_IV"));
    SIGNATURE_SECRET = config->key("ONLINE_LOG_SIGNATURE_SECRET");
    std::string secretBytes;
    // The secret has to decode to at least one byte, but the decoded bytes serve this check alone.
    // SIGNATURE_SECRET keeps the Base64 text, and that is what Sign is given.
    if (!Crypto->IsValid() || !OnlineLoggerCrypto::Base64Decode(SIGNATURE_SECRET, secretBytes) ||
        secretBytes.empty()) {
        engine::Console::error(
            "OnlineLogger: the product's online log keys are missing or malformed; online logging is off");
        closeQueue(*Unsent);
        return;
    }
    // Reached only after every check has passed, so the send routines can use Crypto and
    // SIGNATURE_SECRET without testing them.
    startRoutine(SwitchCheckRoutine());
    subscribe(engine::Application::quitting(), [this] { MarkQuitting(); });
}

// May be called from the quitting event, update and onDestroy; the calls after the first do
// nothing. Closing the queue also discards the records still waiting in it, and the flag ends
// SendLoop.
void InternalOnlineLogger::MarkQuitting() {
    if (IsQuitting) return;
    IsQuitting = true;
    closeQueue(*Unsent);  // records queued after quitting has started are not sent
}

void InternalOnlineLogger::update() {
    // A loop ended without the quitting event (a test's runtime, a closed window) counts too.
    if (const engine::Runtime* rt = engine::Runtime::current(); !IsQuitting && rt && rt->quitting())
        MarkQuitting();
}

void InternalOnlineLogger::onDestroy() {
    engine::Application::quitting().removeKey(this);
    MarkQuitting();
}

void InternalOnlineLogger::Log(const std::string& message, const Tags& tags, LogLevel level,
                               const std::string& stackTrace) {
    // The hand-over queues the record as WriteLog does, through the queue alone, so a reporting
    // thread never touches the component.
    if (const auto queue = currentQueue()) Append(*queue, message, tags, level, stackTrace);
}

// The trace is taken here, so it shows where the exception was reported and not where it was
// thrown. A null `tags` counts as no tags.
void InternalOnlineLogger::LogException(const std::exception_ptr& ex, const Tags* tags, LogLevel level) {
    if (!ex) return;
    Log(ExceptionInfo::Message(ex), tags ? *tags : Tags{}, level, GetFilteredStackTrace(0));
}

void InternalOnlineLogger::WriteLog(const std::string& message, const Tags& tags, LogLevel level,
                                    const std::string& stackTrace) {
    Append(*Unsent, message, tags, level, stackTrace);
}

void InternalOnlineLogger::Append(Queue& queue, const std::string& message, const Tags& tags, LogLevel level,
                                  const std::string& stackTrace) {
    LogData record;
    record.message = message;
    record.tags = tags;
    record.level = level;
    record.stackTrace = stackTrace;
    record.PID = static_cast<std::int32_t>(getpid());
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // A time that does not fit 32 bits is stored as the smallest value, -2147483648, instead of
    // wrapping round to a plausible but wrong time.
    record.timestamp = seconds < std::numeric_limits<std::int32_t>::min() ||
                               seconds > std::numeric_limits<std::int32_t>::max()
                           ? std::numeric_limits<std::int32_t>::min()
                           : static_cast<std::int32_t>(seconds);
    // The remainder lies between 0 and 2147483646, so it fits a signed 32-bit integer.
    record.NOnce = std::to_string(randomWord() % 2147483647u);
    // The record is built before the lock is taken, so reporting threads hold each other up only
    // for the last few steps. The identity is read under the lock because awake writes it there.
    std::lock_guard lock(queue.lock);
    if (queue.state == Queue::State::Closed) return;
    record.uuid = queue.uuid;
    record.productID = queue.productID;
    // While the switch has not answered, the queue is bounded: the newest records are kept.
    if (queue.records.size() >= MAX_QUEUED) queue.records.pop_front();
    // The bound applies while sending too, to records that pile up between two batches.
    queue.records.push_back(std::move(record));
}

std::size_t InternalOnlineLogger::UnsentCount() const {
    std::lock_guard lock(Unsent->lock);
    return Unsent->records.size();
}

// With three lines, ignoring 1 returns the last two, while ignoring 3 or more returns the whole
// text, so a trace never becomes empty through filtering. A final newline counts as one more,
// empty line.
std::string InternalOnlineLogger::GetFilteredStackTrace(int linesToIgnore) {
    const std::string text = StackTrace::Current();
    if (linesToIgnore <= 0 || text.find('\n') == std::string::npos) return text;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        // On the last line `end` is npos, which makes the count larger than the rest of the text,
        // and substr takes what is left.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (static_cast<int>(lines.size()) <= linesToIgnore) return text;
    std::string out;
    for (std::size_t i = static_cast<std::size_t>(linesToIgnore); i < lines.size(); ++i) {
        if (!out.empty()) out += '\n';
        out += lines[i];
    }
    return out;
}

// ordered_json writes the fields in the order they are set here, where the plain json type would
// sort them by name. The level goes out as its number.
std::string InternalOnlineLogger::Serialize(const LogDataContainer& container) {
    nlohmann::ordered_json logs = nlohmann::ordered_json::array();
    for (const LogData& d : container.logs) {
        nlohmann::ordered_json r;
        r["uuid"] = d.uuid;
        r["productID"] = d.productID;
        r["message"] = d.message;
        r["tags"] = d.tags;
        r["level"] = static_cast<int>(d.level);
        r["stackTrace"] = d.stackTrace;
        r["PID"] = d.PID;
        r["timestamp"] = d.timestamp;
        r["NOnce"] = d.NOnce;
        r["Version"] = d.Version;
        logs.push_back(std::move(r));
    }
    nlohmann::ordered_json doc;
    doc["logs"] = std::move(logs);
    // A message need not be valid UTF-8; replace what is not rather than lose the batch.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The signature covers the encrypted text before it is escaped, so a receiver has to undo the
// escaping before checking it. Crypto must have been set by awake.
std::string InternalOnlineLogger::BuildBody(const LogDataContainer& container) const {
    const std::string encrypted = Crypto->EncryptBody(Serialize(container));
    const std::string signature = OnlineLoggerCrypto::Sign(encrypted, SIGNATURE_SECRET);
    return OnlineLoggerCrypto::EscapeDataString(encrypted) + ";" + signature;
}

engine::Routine InternalOnlineLogger::SwitchCheckRoutine() {
    const auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    auto request = engine::WebRequest::get(
        joinUrl(config ? config->publisherAddress("WEB_SITE") : "", "uploads/LOGGER"));
    request->setTimeoutMs(kRequestTimeoutMs);
    KavoUtils::Data::CertHandler::CertHandlerManager::ApplyCertHandler(*request);
    request->send();
    // The lambda keeps a plain pointer. It stays valid because `request` lives in the coroutine's
    // frame across the wait.
    engine::WebRequest* const r = request.get();
    co_await engine::until([r] { return r->isDone(); });

    // The answer must be exactly 1 once trimmed, so "1\n" starts sending, while "0", "true", an
    // empty text or a failed request does not. IsQuitting is tested because quitting may have
    // begun during the wait.
    if (r->result() == engine::WebRequestResult::Success && trim(r->text()) == "1" && !IsQuitting) {
        engine::Console::log("Start online logging");
        CanSend = true;
        {
            std::lock_guard lock(Unsent->lock);
            // Moves on from Pending alone, so a queue that has been closed is not opened again.
            if (Unsent->state == Queue::State::Pending) Unsent->state = Queue::State::Sending;
        }
        startRoutine(SendLoop());
    }
    // Every outcome other than a yes ends here: the records held so far are discarded and Append
    // refuses new ones.
    if (!CanSend) {
        engine::Console::log("Online logging is disabled");
        closeQueue(*Unsent);
    }
}

// The pause starts when a batch is finished, so two batches are never under way at once. If the
// server does not answer, a round takes about 11 seconds: the 10 of the timeout and this 1.
engine::Routine InternalOnlineLogger::SendLoop() {
    while (!IsQuitting) {
        co_await SendRoutine();
        co_await engine::realtime(1.f);
    }
}

engine::Routine InternalOnlineLogger::SendRoutine() {
    LogDataContainer container;
    {
        std::lock_guard lock(Unsent->lock);
        // Moving the records out keeps the lock short, so reporting threads do not wait for
        // encryption or the network. The clear is still needed, because moving leaves emptied
        // records behind in the deque.
        container.logs.assign(std::make_move_iterator(Unsent->records.begin()),
                              std::make_move_iterator(Unsent->records.end()));
        Unsent->records.clear();
    }
    // Nothing is posted for an empty batch. If quitting has started, the records just taken are
    // dropped with the container.
    if (container.logs.empty() || IsQuitting) co_return;

    std::string body;
    std::string failure;
    try {
        body = BuildBody(container);
    } catch (const std::exception& e) {
        failure = e.what();  // never carries key material
    }
    if (!failure.empty()) {
        engine::Console::error("OnlineLogger: a batch of " + std::to_string(container.logs.size()) +
                               " records could not be prepared: " + failure);
        // The batch is lost, as its records have already left the queue, but the loop goes on with
        // the next one.
        co_return;
    }
    auto request = engine::WebRequest::post(KavoUtils::Data::API::APIClient::BASE_URL() + "/Logging/WriteLog",
                                            std::move(body), "text/plain");
    request->setTimeoutMs(kRequestTimeoutMs);
    KavoUtils::Data::CertHandler::CertHandlerManager::ApplyCertHandler(*request);
    request->send();
    engine::WebRequest* const r = request.get();
    co_await engine::until([r] { return r->isDone(); });
    // The answer and any failure are ignored: the batch is not queued again.
}

}  // namespace KavoUtils::Common::Logging::Online
