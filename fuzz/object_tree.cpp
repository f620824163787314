// Object trees (cars, wheels, the showroom, ...) with every component type the game registers.
#include "FuzzSupport.h"

#include "engine/assets/ObjectTree.h"
#include "game/scene/SceneComponentTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::optional<engine::Json> json = fuzz::ParseJson(data, size);
    if (!json) return 0;
    fuzz::HeadlessEngine();
    RegisterSceneComponentTypes();
    std::vector<engine::Ref<engine::GameObject>> made;
    try {
        made.emplace_back(engine::ObjectTree::Build(*json, "tree.json"));
    } catch (const engine::AssetError&) {
    }
    fuzz::FrameAndDestroy(made);
    return 0;
}
