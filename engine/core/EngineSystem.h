#pragma once

namespace engine {

// A platform layer hooked into the frame (input, physics, audio, rendering). The engine calls the
// hooks in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}              // before anything else in a frame (input snapshot)
    virtual void FixedStep(float /*dt*/) {}   // after FixedUpdate of each fixed step (physics)
    virtual void EndOfFrameUpdate() {}        // after LateUpdate, before Render
    virtual void Render() {}
    virtual void SceneUnloading() {}          // before the objects of a scene are destroyed
    virtual void SceneLoaded() {}             // after a scene's objects are awake
};

} // namespace engine
