// Cost of one frame of the audio system on the null device: updating every playing sound player
// relative to the listener and mixing 1/60 s, with a city's worth of engine sounds.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

using namespace engine;

static void BM_AudioFrame(benchmark::State& state) {
    Engine engine;
    engine.AddSystem(std::make_unique<Audio>(Audio::Output::Null));
    GameObject::Create("camera")->AddComponent<AudioListener>();
    const auto hum = SoundSynth::Make("EngineHum");
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* car = GameObject::Create("car");
        car->transform().SetPosition({static_cast<float>(i % 10) * 8.0f, 0, static_cast<float>(i / 10) * 8.0f});
        auto* source = car->AddComponent<AudioSource>();
        source->SetClip(hum);
        source->SetLoop(true);
        source->SetSpatialBlend(1.0f);
        source->SetPitch(1.0f + static_cast<float>(i % 7) * 0.2f);
        source->Play();
    }
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Synthesizing every game sound, as a scene does once at load.
static void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : SoundSynth::Names()) benchmark::DoNotOptimize(SoundSynth::Make(name));
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);
