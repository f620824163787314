#pragma once

namespace engine {
class Engine;
}

// The game's scenes by build index: 0 the start scene (a splash, then the main scene), 1 the main
// scene (the garage and the driving area with the player's car).
void RegisterGameScenes(engine::Engine& engine);

void BuildStartScene(engine::Engine& engine);
void BuildMainScene(engine::Engine& engine);
