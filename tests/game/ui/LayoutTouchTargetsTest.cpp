// Every control of every layout file is big enough for a thumb and apart from its neighbours, on
// the 1920 x 1080 reference canvas. A layout's hidden parts (panels, buy buttons, templates) are
// laid out too; controls are checked against those that show with them: the ones shown as the file
// stands, or those in the same hidden part. A control hidden where another shows is that one's
// alternative (the buy and the use button, a toggle's two faces, the steering schemes).
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/SceneComponentTypes.h"
#include "support/TestProfile.h"
#include "support/TouchAreas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// The objects hidden in the file from the root down to o (the root itself not counted).
std::set<const engine::GameObject*> HiddenAbove(const engine::GameObject& o, const engine::GameObject& root,
                                                const std::set<const engine::GameObject*>& hidden) {
    std::set<const engine::GameObject*> out;
    for (const engine::Transform* t = &o.transform(); t && &t->gameObject() != &root; t = t->Parent())
        if (hidden.count(&t->gameObject())) out.insert(&t->gameObject());
    return out;
}

void ShowAll(engine::GameObject& o, std::set<const engine::GameObject*>& hidden) {
    if (!o.ActiveSelf()) hidden.insert(&o);
    o.SetActive(true);
    for (engine::Transform* child : o.transform().Children()) ShowAll(child->gameObject(), hidden);
}

std::vector<std::string> LayoutProblems(const fs::path& file) {
    std::ifstream in(file);
    const bool ownCanvas = nlohmann::json::parse(in).contains("Canvas");
    engine::Engine engine;
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    ui.SetScreenSize({1920.0f, 1080.0f});
    engine::GameObject* canvas = nullptr;
    if (!ownCanvas) {
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    }
    engine::LayoutFile layout = engine::LayoutFile::Load(file.stem().string(), canvas ? &canvas->transform() : nullptr);
    if (!layout.Root()) return {"does not load"};
    engine::GameObject& root = *layout.Root();
    std::set<const engine::GameObject*> hidden;
    ShowAll(root, hidden);
    hidden.erase(&root); // a screen's root is the screen: shown when it is
    ui.Layout();
    const std::vector<TouchArea> areas = TouchAreas(canvas ? *canvas : root, 1.0f);
    return ThumbProblems(areas, [&](const TouchArea& a, const TouchArea& b) {
        // Shown together as the file stands, or together in the same hidden part; a control hidden
        // where another shows is the other's alternative (a control scheme, a toggle's two faces).
        return HiddenAbove(*a.control, root, hidden) == HiddenAbove(*b.control, root, hidden);
    });
}

} // namespace

TEST(LayoutTouchTargets, EveryControlIsThumbSizedAndApartFromItsNeighbours) {
    TestProfile profile;
    RegisterSceneComponentTypes();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "ui"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        for (const std::string& problem : LayoutProblems(file)) {
            ADD_FAILURE() << name << ": " << problem;
        }
    }
}
