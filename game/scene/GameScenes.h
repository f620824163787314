#pragma once

namespace engine {
class Engine;
}

// The game's scenes by build index.
inline constexpr int kCitySceneIndex = 2;

void RegisterGameScenes(engine::Engine& engine);
