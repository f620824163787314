#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Audio;
class AudioClip;

// A sound player on an object. It plays its clip (looped or once) and any number of overlapping
// one-shots, flat or positioned in 3D at the object. A positioned sound is at full volume within
// the minimum distance and falls off as minDistance / distance out to the maximum distance, where
// it stops getting quieter; the spatial blend mixes between flat (0) and positioned (1).
// Disabling the player, or hiding its object, stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other); // copies the settings, not what is playing
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip); // a different clip stops the playing one
    float Volume() const { return settings_.volume; }
    void SetVolume(float volume); // 0..1
    float Pitch() const { return settings_.pitch; }
    void SetPitch(float pitch); // playback speed, 0..3: 2 plays twice as fast, an octave higher
    bool Mute() const { return settings_.mute; }
    void SetMute(bool mute) { settings_.mute = mute; }
    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop) { settings_.loop = loop; }
    bool PlayOnAwake() const { return settings_.playOnAwake; } // play the clip whenever it is enabled
    void SetPlayOnAwake(bool play) { settings_.playOnAwake = play; }
    float SpatialBlend() const { return settings_.spatialBlend; }
    void SetSpatialBlend(float blend); // 0 flat .. 1 positioned
    float MinDistance() const { return settings_.minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return settings_.maxDistance; }
    void SetMaxDistance(float distance);

    void Play(); // the clip from its start, restarting it if it plays
    void Stop(); // the clip and every one-shot
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool IsPlaying() const;     // the clip or any one-shot
    float PlaybackTime() const; // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    struct Settings {
        float volume = 1, pitch = 1, spatialBlend = 0, minDistance = 1, maxDistance = 500;
        bool mute = false, loop = false, playOnAwake = false;
    };
    struct Voice {
        unsigned id = 0;
        std::shared_ptr<AudioClip> clip; // keeps the clip's buffer alive while it plays
        float volumeScale = 1;
    };

    bool Attach();
    void Apply(const Voice& voice, bool looping) const;
    void Refresh(); // each frame, from the audio system
    void Detach();  // the audio system is going away: forget its voices
    void ReleaseVoices();

    Settings settings_;
    std::shared_ptr<AudioClip> clip_;
    Audio* audio_ = nullptr;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

} // namespace engine
