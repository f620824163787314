/*
 * Manages the life of a coroutine's frame and records in its promise what each co_await waits for.
 * The three await_suspend methods go through Suspend, which reads the clock and so needs a current
 * Engine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight so that it can be sorted by type; both handlers swallow
        // it, and the coroutine goes on to its final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine failed: ", e.what());
    } catch (...) {
        Log::Error("A routine failed");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

static void Suspend(Routine::Handle h, Routine::Wait wait, double wakeTime) {
    auto& clock = Engine::Current().GetClock();
    h.promise().wait = wait;
    h.promise().wakeTime = wakeTime;
    h.promise().waitFrame = clock.frameCount;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::Seconds, Engine::Current().GetClock().time + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, Routine::Wait::NextFrame, 0); }

void NextFixedStep::await_suspend(Routine::Handle h) const { Suspend(h, Routine::Wait::NextFixedStep, 0); }

} // namespace engine
