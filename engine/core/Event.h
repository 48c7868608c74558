#pragma once
// Multicast events: add, remove and raise handlers, main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription; 0 is never a valid id.
using EventId = std::uint64_t;

/// A multicast event. Raising calls the handlers subscribed at the moment of the call, in
/// subscription order; a handler removed while the event is being raised is not called after
/// its removal, and one added during raising is first called by the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Subscribes `handler`; `key` (usually the subscriber's `this`) lets `removeKey` drop it.
    EventId add(Handler handler, const void* key = nullptr) {
        const EventId id = ++lastId_;
        entries_.push_back({id, key, std::move(handler), nullptr});
        return id;
    }
    /// Subscribes `handler` for as long as `alive()` answers true: from the first raise at which it
    /// answers false the handler is never called again and the subscription is dropped, so a
    /// subscriber destroyed before the event is never reached. `key` as for add().
    EventId addWhile(std::function<bool()> alive, Handler handler, const void* key = nullptr) {
        std::erase_if(entries_, [](const Entry& e) { return e.alive && !e.alive(); });
        const EventId id = ++lastId_;
        entries_.push_back({id, key, std::move(handler), std::move(alive)});
        return id;
    }
    /// Removes one subscription; false when it was not subscribed.
    bool remove(EventId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    /// Removes every subscription made with `key`.
    void removeKey(const void* key) {
        std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
    }
    /// Counts subscriptions whose subscriber is still there.
    bool hasSubscribers() const { return subscriberCount() > 0; }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const Entry& e : entries_)
            if (!e.alive || e.alive()) ++n;
        return n;
    }
    void clear() { entries_.clear(); }

    /// Calls every handler subscribed now, in order.
    void invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        bool gone = false;
        for (const Entry& e : snapshot) {
            if (!contains(e.id)) continue;
            if (e.alive && !e.alive()) {
                gone = true;
                continue;
            }
            e.handler(args...);
        }
        if (gone) std::erase_if(entries_, [](const Entry& e) { return e.alive && !e.alive(); });
    }
    void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventId id;
        const void* key;
        Handler handler;
        std::function<bool()> alive;
    };
    bool contains(EventId id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    // Mutable: raising drops the subscriptions whose subscriber is gone.
    mutable std::vector<Entry> entries_;
    EventId lastId_ = 0;
};

}  // namespace engine
