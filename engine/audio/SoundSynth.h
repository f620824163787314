#pragma once
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's sounds made in code, so it needs no recorded audio: mono 16-bit clips at 22050 Hz,
// the same samples on every run. "EngineHum", "Siren", "TyreSqueal" and "RingTone" loop seamlessly
// (the hum is meant to have its pitch raised with the engine's speed); the others play once.
class SoundSynth {
public:
    static constexpr int kFrequency = 22050;

    // "EngineHum", "Click", "Horn", "Siren", "RingTone", "MessageSent", "MessageReceived", "Whoosh",
    // "CountdownBeep", "CountdownBeepFinal", "Chime", "CrashThud", "TyreSqueal", "NitroWhoosh".
    static const std::vector<std::string>& Names();
    // A new clip named after the sound; null and a logged error for an unknown name.
    static std::shared_ptr<AudioClip> Make(std::string_view name);
};

} // namespace engine
