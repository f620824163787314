/*
 * Enabling registers the listener with the running audio system and disabling unregisters it; the
 * static volume calls forward there, and changes made with no system running are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

namespace engine {

void AudioListener::OnEnable() {
    if (Audio* audio = Audio::Current()) audio->Register(this);
}

void AudioListener::OnDisable() {
    if (Audio* audio = Audio::Current()) audio->Unregister(this);
}

float AudioListener::volume() {
    const Audio* audio = Audio::Current();
    return audio ? audio->Volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (Audio* audio = Audio::Current()) audio->SetVolume(volume);
}

} // namespace engine
