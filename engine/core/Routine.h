#pragma once
// Resumable routines: C++20 coroutines owned by a component, resumed by the main loop.
//
//   engine::Routine blink(Object& o) {
//       co_await engine::seconds(0.5f);      // game time
//       co_await engine::nextFrame();
//       co_await engine::until([&] { return done; });
//       co_await otherRoutine();             // runs it to completion first
//   }
//   component.startRoutine(blink(obj));
//
// With GCC 12, a lambda that owns something (a by-value capture of a shared_ptr, a string, ...)
// must be a named local when it is awaited: `auto ready = [p] { ... }; co_await until(ready);`.
// Written as a temporary inside the co_await expression, GCC 12 destroys it twice.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // game or real time at which the wait ends
    std::uint64_t frame = 0;          // frame in which the wait was made
    std::function<bool()> predicate;  // for WaitKind::Until
};

/// A coroutine that the main loop resumes. Move-only; destroying an unstarted or suspended
/// Routine destroys its frame. Start it with `Component::startRoutine`, which runs it at once up
/// to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) {
                    parent.promise().child = {};
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    handle_type release() { return std::exchange(handle_, {}); }

    /// Awaiting a routine runs it (at once, up to its first wait) and resumes the caller when it
    /// has finished; an exception it threw is rethrown in the caller.
    auto operator co_await() && {
        struct Awaiter {
            Routine child;
            bool await_ready() { return !child.handle_ || child.handle_.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) {
                parent.promise().child = child.handle_;
                child.handle_.promise().parent = parent;
                return child.handle_;
            }
            void await_resume() {
                if (child.handle_ && child.handle_.promise().error)
                    std::rethrow_exception(child.handle_.promise().error);
            }
        };
        return Awaiter{std::move(*this)};
    }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    handle_type handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame, after the components' update.
detail::WaitAwaiter nextFrame();
/// Resumes at the end of the current frame, after drawing (or the next frame's end when called
/// from an end-of-frame resume).
detail::WaitAwaiter endOfFrame();
/// Resumes once `s` seconds of game time (scaled) have passed.
detail::WaitAwaiter seconds(float s);
/// Resumes once `s` seconds of unscaled real time have passed.
detail::WaitAwaiter realtime(float s);
/// Resumes in the first frame in which `predicate` returns true (checked once a frame).
detail::WaitAwaiter until(std::function<bool()> predicate);

/// Identifies a started routine for `Component::stopRoutine`; 0 is none.
using RoutineId = std::uint64_t;

}  // namespace engine
