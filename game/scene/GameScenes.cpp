/*
 * Holds the table of scenes and finds entries in it by name or number. Registration and lookup
 * both read the same table, so a new scene needs just one entry there.
 */
#include "game/scene/GameScenes.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "game/scene/CityScene.h"
#include "game/scene/DriveScene.h"

#include <charconv>

namespace {

constexpr int kStartScene = 0, kMainScene = 1, kDriveScene = 2, kCityScene = 3, kCityFlyScene = 4;

// Damaged content is reported (the error names the file and the place) instead of ending the game.
engine::Engine::SceneBuilder Reported(const char* scene, void (*build)(engine::Engine&)) {
    // The name is captured as a bare pointer, so it has to outlive the builder; string literals
    // do.
    return [scene, build](engine::Engine& engine) {
        try {
            build(engine);
        } catch (const engine::AssetError& e) {
            engine::Log::Error("The ", scene, " scene cannot be built: ", e.what());
        }
    };
}

} // namespace

const std::vector<GameScene>& GameScenes() {
    // Built on the first call and kept, so the returned reference stays valid. The last three
    // builders catch AssetError themselves and need no wrapper.
    static const std::vector<GameScene> scenes{{kStartScene, "start", Reported("start", BuildStartScene)},
                                               {kMainScene, "main", Reported("main", BuildMainScene)},
                                               {kDriveScene, "drive", BuildDriveScene},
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
    // The whole text must be digits: "2" is a number, while "2x" is looked up as a name and,
    // matching none, gives -1.
    bool number = ec == std::errc() && ptr == end;
    for (const GameScene& s : GameScenes())
        if (number ? s.buildIndex == index : nameOrIndex == s.name) return s.buildIndex;
    return -1;
}

int DefaultGameScene() { return kStartScene; }
