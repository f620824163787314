// The content file of a scene the player drives in (scenes/City.json, vehicle/TestGround.json):
// its environment, the tyres' grip and its objects.
#include "FuzzSupport.h"

#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::optional<engine::Json> json = fuzz::ParseJson(data, size);
    if (!json) return 0;
    engine::Engine& engine = fuzz::HeadlessEngine();
    RegisterSceneComponentTypes();
    std::vector<engine::Ref<engine::GameObject>> made;
    try {
        engine::FieldReader r(*json, "scene.json: ");
        ReadEnvironment(r, engine);
        ReadGroundFriction(r);
        ReadObjects(r, "scene.json", made);
    } catch (const engine::AssetError&) {
    }
    fuzz::FrameAndDestroy(made);
    return 0;
}
