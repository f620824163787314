#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the camera: positioned sounds are heard relative to this
// object's position and facing. The first enabled listener is the one used. The global volume
// lives here for game code (it is the audio system's volume).
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // 0..1 over every sound; 1 without an audio system.
    static float volume();
    static void SetVolume(float volume);
};

} // namespace engine
