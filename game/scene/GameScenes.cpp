#include "game/scene/GameScenes.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Damaged content is reported (the error names the file and the place) instead of ending the game.
engine::Engine::SceneBuilder Reported(const char* scene, void (*build)(engine::Engine&)) {
    return [scene, build](engine::Engine& engine) {
        try {
            build(engine);
        } catch (const engine::AssetError& e) {
            engine::Log::Error("the ", scene, " scene cannot be built: ", e.what());
        }
    };
}

} // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(0, "start", Reported("start", BuildStartScene));
    engine.RegisterScene(1, "main", Reported("main", BuildMainScene));
}
