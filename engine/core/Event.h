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
        entries_.push_back({id, key, std::move(handler)});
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
    bool hasSubscribers() const { return !entries_.empty(); }
    std::size_t subscriberCount() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    /// Calls every handler subscribed now, in order.
    void invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!contains(e.id)) continue;
            e.handler(args...);
        }
    }
    void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventId id;
        const void* key;
        Handler handler;
    };
    bool contains(EventId id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    EventId lastId_ = 0;
};

}  // namespace engine
