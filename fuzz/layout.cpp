// UI layout files (assets/ui/*.json), read as the screens read them.
#include "FuzzSupport.h"

#include "engine/ui/LayoutFile.h"
#include "game/scene/SceneComponentTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    fuzz::HeadlessEngine();
    RegisterSceneComponentTypes();
    // Load is given only the name Screen and a registry rooted at the scratch folder, so the bytes
    // go where that lookup reads.
    fuzz::WriteFile(fuzz::Scratch() / "ui" / "Screen.json", fuzz::Bytes(data, size));
    engine::AssetRegistry assets(fuzz::Scratch());
    std::vector<engine::Ref<engine::GameObject>> made;
    try {
        engine::LayoutFile layout = engine::LayoutFile::Load("Screen", nullptr, assets);
        // The root is recorded before Require runs: should Require throw, FrameAndDestroy still
        // gets the objects.
        made.emplace_back(layout.Root());
        layout.Require({"Button", "Text"});
    } catch (const engine::AssetError&) {
    }
    fuzz::FrameAndDestroy(made);
    return 0;
}
