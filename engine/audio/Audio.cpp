/*
 * Plays sound through OpenAL, either on the system's output or on a loopback device that renders
 * into memory. Voices (OpenAL sources) come from a pool that is refilled by FreeVoice, and clips
 * share one buffer each, cached by serial number. Once a frame the registered sources are
 * refreshed, and on the loopback device the elapsed time is then mixed. If neither device opens,
 * the context stays null and voice and buffer requests return 0.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMixChunk = 1024; // frames rendered per call on the null device

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

} // namespace

Audio::Audio(Output output) {
    if (output == Output::Device) {
        if (OpenDevice()) return;
        Log::Warning("Audio: no sound output; sounds are mixed silently");
    }
    if (!OpenNull()) Log::Error("Audio: OpenAL cannot mix even without a device; no sound at all");
}

// The order matters: sources let go while their voices still exist, and voices drop their buffers
// because OpenAL refuses to delete a buffer that is in use. The context goes after them, since
// every al call needs a current one. Detach must not unregister its source, as that would change
// the list during the loop.
Audio::~Audio() {
    for (AudioSource* s : sources_) s->Detach();
    sources_.clear();
    if (!context_) return;
    for (unsigned v : voices_) {
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, 0);
    }
    if (!voices_.empty()) alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

Audio* Audio::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<Audio>() : nullptr;
}

// The members are set only after every step has worked, so a failure leaves them untouched for
// OpenNull to try next.
bool Audio::OpenDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    alDistanceModel(AL_NONE); // AudioSource works out distance attenuation itself
    return true;
}

bool Audio::OpenNull() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    // Loopback is an extension, so its functions are looked up at run time.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render) return false;
    // This format has to match mix_, which holds floats with two per frame; the 0 ends the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kMixFrequency, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    renderSamples_ = reinterpret_cast<void*>(render);
    loopback_ = true;
    mix_.resize(2 * kMixChunk);
    alDistanceModel(AL_NONE);
    return true;
}

void Audio::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    if (context_) alListenerf(AL_GAIN, volume_);
}

void Audio::EndOfFrameUpdate() {
    if (!context_) return;
    for (AudioSource* s : sources_) s->Refresh();
    // Mixing follows the refresh so it hears this frame's settings. Unscaled time keeps sound at
    // its normal pace when game time is slowed.
    if (loopback_) MixNull(Time::unscaledDeltaTime());
}

void Audio::MixNull(float seconds) {
    // The fraction of a frame is carried over, or the mix would slowly fall behind the clock. At a
    // frequency of 48000, 0.0101 s owes 484.8 frames: 484 are rendered now and 0.8 waits for the
    // next call.
    owedFrames_ += static_cast<double>(seconds) * kMixFrequency;
    auto frames = static_cast<long>(owedFrames_);
    owedFrames_ -= static_cast<double>(frames);
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
    float peak = 0;
    while (frames > 0) {
        // mix_ holds one chunk, so 2500 frames are rendered as 1024, 1024 and 452, each
        // overwriting the last.
        const int n = static_cast<int>(std::min<long>(frames, kMixChunk));
        render(Device(device_), mix_.data(), n);
        for (int i = 0; i < 2 * n; ++i) peak = std::max(peak, std::fabs(mix_[static_cast<std::size_t>(i)]));
        frames -= n;
    }
    // The loudest sample of either channel in this call, or 0 if no whole frame was due.
    lastPeak_ = peak;
}

void Audio::Register(AudioSource* source) { sources_.push_back(source); }
void Audio::Unregister(AudioSource* source) { std::erase(sources_, source); }
void Audio::Register(AudioListener* listener) { listeners_.push_back(listener); }
void Audio::Unregister(AudioListener* listener) { std::erase(listeners_, listener); }

// The listener registered first counts; when it unregisters, the next one takes over. With none,
// the origin is used.
Vec3 Audio::ListenerPosition() const {
    return listeners_.empty() ? Vec3(0) : listeners_.front()->transform().Position();
}

Quat Audio::ListenerRotation() const {
    return listeners_.empty() ? Quat(1, 0, 0, 0) : listeners_.front()->transform().Rotation();
}

// Returns 0 when no voice can be had. voices_ keeps every voice ever generated, free or in use,
// for the destructor to delete.
unsigned Audio::NewVoice() {
    if (!context_) return 0;
    if (!freeVoices_.empty()) {
        const unsigned v = freeVoices_.back();
        freeVoices_.pop_back();
        return v;
    }
    // OpenAL holds an error until it is read, so an old one is cleared here lest it pass for a
    // failure of the next call.
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedNoVoices_) Log::Warning("Audio: too many sounds at once (", voices_.size(), "); some are not played");
        warnedNoVoices_ = true;
        return 0;
    }
    voices_.push_back(v);
    return v;
}

// Accepts the 0 of a failed NewVoice. Only the buffer and looping are reset, so the next user must
// set gain, pitch and the rest. Freeing a voice twice would hand it to two users.
void Audio::FreeVoice(unsigned voice) {
    if (!voice) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    freeVoices_.push_back(voice);
}

unsigned Audio::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (!context_ || !clip) return 0;
    if (auto it = buffers_.find(clip->Serial()); it != buffers_.end()) return it->second.id;
    // Dead clips are swept only when a new clip has to be loaded, which keeps the lookup of a
    // cached one cheap.
    ForgetDeadClips();
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    // The size is in bytes, two per sample: 2000 samples make 4000. OpenAL copies them, so the
    // buffer does not depend on the clip's memory.
    const auto bytes = static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t));
    alBufferData(id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->Samples().data(), bytes,
                 clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: cannot load clip \"", clip->Name(), "\" into OpenAL");
        alDeleteBuffers(1, &id);
        return 0;
    }
    // The entry holds the clip weakly, so the cache does not keep it alive and ForgetDeadClips can
    // tell when it is gone.
    buffers_[clip->Serial()] = {id, clip};
    return id;
}

// Clips nobody holds any more are no longer attached to a voice, so their buffers can go.
void Audio::ForgetDeadClips() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
