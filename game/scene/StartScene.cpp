// Scene 0: the splash with its loading indicator while the main scene comes up.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutFile.h"
#include "game/localization/UIFillDropdown.h"
#include "game/profile/GameFirstScene.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneComponentTypes.h"

void BuildStartScene(engine::Engine&) {
    RegisterSceneComponentTypes();
    // The splash shows the game's first words: the start-up language is chosen before them.
    engine::GameObject::Create("Language")->AddComponent<Vantrel::UIFillDropdown>()->GameStartLanguageCheck();
    engine::GameObject* camera = engine::GameObject::Create("Splash Camera");
    auto* view = camera->AddComponent<engine::Camera>();
    view->clearFlags = engine::CameraClear::SolidColor;
    view->backgroundColor = {0.02f, 0.03f, 0.05f, 1.0f};
    engine::LayoutFile::Load("Splash");
    engine::GameObject::Create("GameFirstScene")->AddComponent<GameFirstScene>();
}
