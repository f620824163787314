#include "game/scene/GameScenes.h"

#include "game/scene/CityScene.h"
#include "game/scene/DriveScene.h"

#include <charconv>

namespace {
constexpr int kDriveScene = 2, kCityScene = 3, kCityFlyScene = 4;
} // namespace

const std::vector<GameScene>& GameScenes() {
    static const std::vector<GameScene> scenes{{kDriveScene, "drive", BuildDriveScene},
                                               {kCityScene, "city", BuildCityScene},
                                               {kCityFlyScene, "city-fly", BuildCityFlyScene}};
    return scenes;
}

void RegisterGameScenes(engine::Engine& engine) {
    for (const GameScene& s : GameScenes()) engine.RegisterScene(s.buildIndex, s.name, s.build);
}

int GameSceneIndex(std::string_view nameOrIndex) {
    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    auto [ptr, ec] = std::from_chars(nameOrIndex.data(), end, index);
    bool number = ec == std::errc() && ptr == end;
    for (const GameScene& s : GameScenes())
        if (number ? s.buildIndex == index : nameOrIndex == s.name) return s.buildIndex;
    return -1;
}

int DefaultGameScene() { return kCityScene; }
