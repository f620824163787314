#pragma once

namespace engine {
class Engine;
}

// The game's scenes by build index (0 and 1 are kept for the start scene and the main scene).
inline constexpr int kCitySceneIndex = 3;

void RegisterGameScenes(engine::Engine& engine);
