#pragma once
#include "engine/core/Engine.h"

#include <string_view>
#include <vector>

// The game's scenes by build index and name: 0 "start" (the splash, then the main scene), 1 "main"
// (the city with the garage and the player's car), 2 "drive" (the test ground), 3 "city" (the city
// and a car, no garage), 4 "city-fly" (the city seen by a free camera).
struct GameScene {
    int buildIndex;
    const char* name;
    engine::Engine::SceneBuilder build;
};

const std::vector<GameScene>& GameScenes();
void RegisterGameScenes(engine::Engine& engine);
// A scene's build index from its name or its number ("drive", "2"); -1 when there is none.
int GameSceneIndex(std::string_view nameOrIndex);
// Where the game starts.
int DefaultGameScene();

void BuildStartScene(engine::Engine& engine);
void BuildMainScene(engine::Engine& engine);
