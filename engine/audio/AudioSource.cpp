/*
 * Plays sounds on OpenAL voices borrowed from the audio system: one kept for the source's own
 * clip, and one more per one-shot. Attach must succeed before a voice is taken, so voices are held
 * only while audio_ is set. Starting a sound binds its buffer, runs Apply and then plays; Refresh
 * later repeats Apply and hands back the voices of finished one-shots. Disabling returns the
 * voices and unregisters.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <AL/al.h>

#include <algorithm>

namespace engine {

namespace {

constexpr float kMaxPitch = 3.0f;
// Keeps the minimum distance above zero, so Apply never divides 0 by 0 for a source at the
// listener.
constexpr float kSmallestDistance = 0.01f;

// A voice that is paused or was never started counts as not playing.
bool VoicePlaying(unsigned id) {
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace

// The copy starts unattached and without voices, so two sources never free the same one.
AudioSource::AudioSource(const AudioSource& other) : Component(other), settings_(other.settings_), clip_(other.clip_) {}

AudioSource::~AudioSource() {
    ReleaseVoices();
    if (audio_) audio_->Unregister(this);
}

void AudioSource::SetVolume(float volume) { settings_.volume = Mathf::Clamp01(volume); }
void AudioSource::SetPitch(float pitch) { settings_.pitch = Mathf::Clamp(pitch, 0.0f, kMaxPitch); }
void AudioSource::SetSpatialBlend(float blend) { settings_.spatialBlend = Mathf::Clamp01(blend); }
void AudioSource::SetMinDistance(float distance) {
    // The maximum is pushed up along with the minimum, because std::clamp in Apply needs them in
    // order: a minimum of 600 against a maximum of 500 makes both 600.
    settings_.minDistance = std::max(distance, kSmallestDistance);
    settings_.maxDistance = std::max(settings_.maxDistance, settings_.minDistance);
}
void AudioSource::SetMaxDistance(float distance) { settings_.maxDistance = std::max(distance, settings_.minDistance); }

// Setting the same clip again leaves playback alone. One-shots carry on either way.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (main_ && audio_) audio_->FreeVoice(main_->id);
    main_.reset();
    clip_ = std::move(clip);
}

// Can be called repeatedly. The play calls try again here, so a source enabled before the audio
// system was ready can still join later.
bool AudioSource::Attach() {
    if (audio_) return true;
    if (!IsActiveAndEnabled()) return false;
    Audio* audio = Audio::Current();
    if (!audio || !audio->Ready()) return false;
    audio_ = audio;
    audio_->Register(this);
    return true;
}

void AudioSource::OnEnable() {
    Attach();
    if (settings_.playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Voices go back through audio_, so it is cleared last.
    ReleaseVoices();
    if (audio_) audio_->Unregister(this);
    audio_ = nullptr;
}

void AudioSource::ReleaseVoices() {
    if (audio_) {
        if (main_) audio_->FreeVoice(main_->id);
        for (const Voice& v : oneShots_) audio_->FreeVoice(v.id);
    }
    main_.reset();
    oneShots_.clear();
}

// Unlike ReleaseVoices, this makes no call on the audio system.
void AudioSource::Detach() {
    main_.reset();
    oneShots_.clear();
    audio_ = nullptr;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!Attach()) {
        if (!IsActiveAndEnabled()) Log::Warning("AudioSource on ", gameObject().Name(), ": cannot play while disabled");
        return;
    }
    const unsigned buffer = audio_->BufferFor(clip_);
    if (!buffer) return;
    if (!main_) {
        const unsigned id = audio_->NewVoice();
        if (!id) return;
        main_ = Voice{id, clip_, 1.0f};
    }
    // OpenAL refuses a new buffer on a playing source, so the voice is stopped first.
    alSourceStop(main_->id);
    alSourcei(main_->id, AL_BUFFER, static_cast<ALint>(buffer));
    main_->clip = clip_;
    // Applied before the start, so the first samples already have the right gain, pitch and
    // direction.
    Apply(*main_, settings_.loop);
    alSourcePlay(main_->id);
}

void AudioSource::Stop() {
    if (!audio_) return;
    // The main voice is kept for the next Play; one-shot voices are given up, as PlayOneShot takes
    // a new one.
    if (main_) alSourceStop(main_->id);
    for (const Voice& v : oneShots_) audio_->FreeVoice(v.id);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!Attach()) {
        if (!IsActiveAndEnabled()) Log::Warning("AudioSource on ", gameObject().Name(), ": cannot play while disabled");
        return;
    }
    const unsigned buffer = audio_->BufferFor(clip);
    // No voice is taken when the buffer failed, so none is left over.
    const unsigned id = buffer ? audio_->NewVoice() : 0;
    if (!id) return;
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    oneShots_.push_back({id, std::move(clip), std::max(volumeScale, 0.0f)});
    Apply(oneShots_.back(), false);
    alSourcePlay(id);
}

bool AudioSource::IsPlaying() const {
    if (!audio_) return false;
    if (main_ && VoicePlaying(main_->id)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return VoicePlaying(v.id); });
}

float AudioSource::PlaybackTime() const {
    if (!audio_ || !main_) return 0.0f;
    ALfloat seconds = 0;
    alGetSourcef(main_->id, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// Distance attenuation and direction are worked out here, relative to the listener; OpenAL only
// pans and mixes.
void AudioSource::Apply(const Voice& voice, bool looping) const {
    // Undoing the listener's rotation turns the world offset into one seen from the listener.
    const Vec3 relative =
        glm::inverse(audio_->ListenerRotation()) * (transform().Position() - audio_->ListenerPosition());
    const float distance = glm::length(relative);
    const float blend = settings_.spatialBlend;
    // With distances 2 and 10, a source 1 away gets 1, 5 away gets 0.4, and 50 away gets 0.2.
    const float attenuation =
        settings_.minDistance / std::clamp(distance, settings_.minDistance, settings_.maxDistance);
    const float gain =
        settings_.mute ? 0.0f : settings_.volume * voice.volumeScale * Mathf::Lerp(1.0f, attenuation, blend);
    const Vec3 ahead = kForward;
    // A flat sound sits straight ahead. So does one almost on top of the listener, where dividing
    // by the distance would give no usable direction.
    const Vec3 direction = glm::mix(ahead, distance > 1e-4f ? relative / distance : ahead, blend);

    alSourcei(voice.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice.id, AL_POSITION, direction.x, direction.y, -direction.z); // OpenAL looks down -Z
    alSourcef(voice.id, AL_GAIN, gain);
    alSourcef(voice.id, AL_PITCH, settings_.pitch);
    alSourcei(voice.id, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void AudioSource::Refresh() {
    // The test also frees the voice, which works because erase_if tests an element once.
    std::erase_if(oneShots_, [this](const Voice& v) {
        if (VoicePlaying(v.id)) return false;
        audio_->FreeVoice(v.id);
        return true;
    });
    for (const Voice& v : oneShots_) Apply(v, false);
    if (main_ && VoicePlaying(main_->id)) Apply(*main_, settings_.loop);
}

} // namespace engine
