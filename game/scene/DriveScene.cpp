/*
 * Builds the test ground from its content file: environment, ground friction, the file's objects
 * and finally the player's car. An AssetError on the way is logged and the objects listed so far
 * are destroyed.
 */
#include "game/scene/DriveScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneContent.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kFile = "vehicle/TestGround.json";

// made belongs to the caller, so it still holds what was built when an exception leaves this
// function.
void Build(Engine& engine, std::vector<Ref<GameObject>>& made) {
    const Json* json = AssetRegistry::Default().LoadJson(kFile);
    if (!json) throw AssetError(std::string(kFile) + ": missing");
    FieldReader r(*json, std::string(kFile) + ": ");
    ReadEnvironment(r, engine);
    ReadGroundFriction(r);
    Vec3 spawn(0.0f);
    float heading = 0.0f;
    r.ReadObject("player", [&](FieldReader& p) {
        p.Read("position", spawn);
        p.Read("heading", heading);
    });
    ReadObjects(r, kFile, made);
    r.Finish();
    // Comes last, once the start position and heading have been read.
    AddPlayer(engine, spawn, heading, made);
}

} // namespace

void BuildDriveScene(Engine& engine) {
    RegisterSceneComponentTypes();
    std::vector<Ref<GameObject>> made;
    try {
        Build(engine, made);
    } catch (const AssetError& e) {
        Log::Error("The drive scene cannot be built: ", e.what());
        for (auto& o : made)
            if (o) Destroy(o.get());
    }
}
