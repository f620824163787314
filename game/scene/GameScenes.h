#pragma once
#include "engine/core/Engine.h"

#include <string_view>
#include <vector>

// The game's scenes by build index and name.
struct GameScene {
    int buildIndex;
    const char* name;
    engine::Engine::SceneBuilder build;
};

// Build index 0 and 1 are kept for the start scene and the main scene.
const std::vector<GameScene>& GameScenes();
void RegisterGameScenes(engine::Engine& engine);
// A scene's build index from its name or its number ("drive", "2"); -1 when there is none.
int GameSceneIndex(std::string_view nameOrIndex);
// Where the game starts.
int DefaultGameScene();
