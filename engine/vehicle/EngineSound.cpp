/*
 * Looks up the car and the audio source once at start, then each frame maps engine speed to pitch
 * and the eased throttle to volume.
 */
#include "engine/vehicle/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

void EngineSound::Start() {
    car_ = GetComponentInParent<VehicleController>();
    source_ = GetComponent<AudioSource>();
    if (!source_) source_ = gameObject().AddComponent<AudioSource>();
    if (!source_->Clip()) source_->SetClip(SoundSynth::Make("EngineHum"));
    source_->SetLoop(true);
    source_->Play();
    // Sets pitch and volume at once instead of leaving the source's own values until the next
    // update.
    Update();
}

void EngineSound::Update() {
    if (!car_ || !source_) return;
    float t = Mathf::InverseLerp(car_->idleRpm, car_->maxRpm, car_->EngineRpm());
    source_->SetPitch(Mathf::Lerp(minPitch, maxPitch, t));
    // At 60 frames per second this closes a tenth of the gap each frame.
    throttle_ = Mathf::Lerp(throttle_, car_->Throttle(), Time::deltaTime() * 6.0f);
    source_->SetVolume(Mathf::Lerp(idleVolume, fullVolume, throttle_));
}

} // namespace engine
