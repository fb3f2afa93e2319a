// Timed sequences as C++20 coroutines. A sequence is a function returning Sequence that
// co_awaits waits; the runtime's scheduler resumes it on the main thread.
//
//   qb::Sequence Bee::Recoil() {
//       co_await qb::Wait(0.3f);          // game seconds
//       co_await qb::NextPhysicsStep();
//   }
//   StartSequence(Recoil());              // owned by the component
//   qb::RunAsync(ReleaseHive(...));        // not owned: must test its handles after waits
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace qb {

enum class WaitKind { None, GameTime, RealTime, Frame, PhysicsStep };

class Sequence {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // parent awaiting this one, if any
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    /// Awaiting a sequence runs it to its end, then continues the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

/// Suspends the running sequence; the scheduler decides when it continues.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of game time (scaled by the clock's time scale).
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::GameTime, seconds};
}
/// Waits the given seconds of real time (virtual in headless runs).
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::RealTime, seconds};
}
/// Continues in the next frame, at the sequence resume point of the frame order.
inline WaitAwaiter NextFrame() {
    return {WaitKind::Frame, 0};
}
/// Continues right after the next physics step's contact call-backs.
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0};
}

/// Starts an asynchronous sequence that no component owns. It lives until it ends or
/// the runtime shuts down, so it must check its handles after every wait.
void RunAsync(Sequence sequence);

}  // namespace qb
