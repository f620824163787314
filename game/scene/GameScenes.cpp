#include "game/scene/GameScenes.h"

#include "game/scene/CityScene.h"

#include "engine/core/Engine.h"

void RegisterGameScenes(engine::Engine& engine) { engine.RegisterScene(kCitySceneIndex, "city", BuildCityScene); }
