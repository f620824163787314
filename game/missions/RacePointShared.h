#pragma once
// Small helpers the mission point's phases share.
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class GameObject;
class Label;
} // namespace engine
class GameUiController;

namespace racepoint {

std::string Word(const char* id); // the word's translation
void Show(engine::GameObject* o, bool shown);
void SetText(const engine::Ref<engine::Label>& label, const std::string& text);
void Play(const std::shared_ptr<engine::AudioClip>& clip);
float CarSpeed(); // the car assistant's reading
void CameraState(const char* name, bool value);

// A radar pass's share of the reward (shares truncate) and its word.
struct RadarTier {
    int share;
    const char* word;
};
RadarTier RadarTierFor(float speed, int reward);

// The ready panel fades in while the mission is prepared or running; the result panel once it
// has finished. Each overlay's fill drains, and an empty overlay lets taps through.
void PanelFade(GameUiController& ui, bool finished, float dt);

// The car's on-screen controls seen and taking touches, or faded out and passing them on.
void CarControlsUsable(GameUiController& ui, bool usable);

} // namespace racepoint
