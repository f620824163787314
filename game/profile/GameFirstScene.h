#pragma once
#include "engine/core/Component.h"

// The start scene's one component: shows the splash for two seconds, then opens the main scene.
// The pause menu's garage button comes back through here, so the main scene starts afresh.
class GameFirstScene : public engine::Component {
public:
    static constexpr int kMainScene = 1;
    static constexpr float kSplashSeconds = 2.0f;

    void Start() override;
    // Loads the main scene in place of this one.
    void OpenGameScene();

    CD_OPERATIONS(GameFirstScene, {"OpenGameScene", &GameFirstScene::OpenGameScene})
};
