/*
 * Reads and sets the clock of the current Engine, looked up again on every call, so nothing is
 * cached here. Inside a fixed step the scaled time and delta come from the fixed clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
Engine::Clock& C() { return Engine::Current().GetClock(); }
} // namespace

// Floats get coarse as time grows: past 16384 seconds neighbouring values lie about 2 ms apart,
// where timeAsDouble stays fine.
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
double Time::timeAsDouble() { return C().inFixedStep ? C().fixedTime : C().time; }
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero or a negative step is ignored and the old one stays.
    if (seconds > 0) C().fixedDeltaTime = seconds;
}
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) C().maximumDeltaTime = seconds;
}
std::uint64_t Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixedStep; }

} // namespace engine
