#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

// A routine: a coroutine that runs over several frames, started by a component and owned by its
// object. It stops when the object is hidden or destroyed, or when it is stopped by hand.
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.4f); } }
//   StartRoutine(Blink());
class Routine {
public:
    enum class Wait { None, Seconds, NextFrame, NextFixedStep };

    struct promise_type {
        Wait wait = Wait::None;
        double wakeTime = 0.0;      // scaled game time, for Seconds
        std::uint64_t waitFrame = 0; // frame in which the routine suspended
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits this many seconds of scaled game time (at least until the next frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the end of the next fixed (physics) step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a started routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

} // namespace engine
