#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

// The sound output (OpenAL Soft): the listener, the global volume and the voices of the sound
// players. Each frame, after LateUpdate, every playing AudioSource's gain, pitch and position
// relative to the listener are brought up to date.
//
// The null device has no sound card: OpenAL mixes into memory at the frame's pace (unscaled frame
// time) and the mix is thrown away, so play positions, loops, one-shot ends and the loudness of the
// mix behave exactly as they would on a speaker. Headless runs and tests use it; a Device run falls
// back to it when the system has no sound output.
class Audio : public EngineSystem {
public:
    enum class Output { Device, Null };
    static constexpr int kMixFrequency = 44100;

    explicit Audio(Output output = Output::Device);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The running engine's audio system, or null.
    static Audio* Current();

    bool IsNull() const { return loopback_; }
    bool Ready() const { return context_ != nullptr; }

    // Global volume 0..1 over every sound, music included.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // Null device: the loudest sample (0..1) of the mix made during the last frame. 0 on a device.
    float LastMixPeak() const { return lastPeak_; }

    void EndOfFrameUpdate() override;

    // For AudioSource and AudioListener.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);
    unsigned NewVoice();           // an OpenAL source, 0 when none is left
    void FreeVoice(unsigned voice);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip); // uploaded once per clip
    // Where the listener is: the first enabled AudioListener, else the world origin facing +Z.
    Vec3 ListenerPosition() const;
    Quat ListenerRotation() const;

private:
    struct Buffer {
        unsigned id;
        std::weak_ptr<AudioClip> clip;
    };
    bool OpenDevice();
    bool OpenNull();
    void MixNull(float seconds);
    void ForgetDeadClips();

    // OpenAL's device, context and the loopback render call, kept opaque to keep AL out of headers.
    void* device_ = nullptr;
    void* context_ = nullptr;
    void* renderSamples_ = nullptr;
    bool loopback_ = false;
    double owedFrames_ = 0;
    std::vector<float> mix_;
    float lastPeak_ = 0;
    float volume_ = 1;
    bool warnedNoVoices_ = false;

    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<unsigned> voices_, freeVoices_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
};

} // namespace engine
