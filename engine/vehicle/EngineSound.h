#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;
class VehicleController;

// The engine's sound: a looped clip on an AudioSource of this object (the synthesised
// "EngineHum" unless the source has a clip), its pitch following the engine speed of the
// VehicleController on this object or above it, from minPitch at idle to maxPitch at the rev
// limit, and its volume the throttle.
class EngineSound : public Component {
public:
    float minPitch = 0.6f;
    float maxPitch = 2.0f;
    float idleVolume = 0.35f;
    float fullVolume = 0.8f;

    AudioSource* Source() const { return source_.get(); }

    void Start() override;
    void Update() override;

private:
    Ref<VehicleController> car_;
    Ref<AudioSource> source_;
    float throttle_ = 0.0f; // eased, so the volume does not click
};

} // namespace engine
