#pragma once
// Checked references to objects and components: empty at once when the target is destroyed.

#include <memory>

namespace engine {

/// Shared between a target and every handle to it. `alive` turns false the moment the target
/// is destroyed, although its memory is released only at the end of the frame.
struct Liveness {
    bool alive = true;
};

/// A checked reference. `get()` is null once the target was destroyed (or for an empty handle),
/// so code can keep a Handle across frames where it must never keep a raw pointer.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<const Liveness> life) : target_(target), life_(std::move(life)) {
        if (!target_) life_.reset();
    }
    template <class U>
    Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool valid() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }
    /// Same target (two empty or destroyed handles compare equal too).
    template <class U>
    bool operator==(const Handle<U>& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Handle;
    T* target_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

/// Casts a handle's target, keeping the check. Empty when the target is not a U.
template <class U, class T>
Handle<U> handle_cast(const Handle<T>& h);

}  // namespace engine
