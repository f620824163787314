#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class FadeGroup;
class GameObject;
} // namespace engine
namespace Vantrel {
class UIFillDropdown;
}

// The UI hub of the main scene. So far it switches between the garage view and the driving view,
// fades the loading overlays and applies the start-up language; the HUD, the phone and the
// settings arrive with the game UI.
class GameUiController : public engine::Component {
public:
    static engine::Ref<GameUiController> instance;

    engine::Ref<Vantrel::UIFillDropdown> LanguageScript;
    engine::Ref<engine::FadeGroup> GameCanvas, GarageCanvas;
    engine::Ref<engine::GameObject> GameCamera, MenuCamera;
    bool IsPlayerInGarage = false; // the scene's starting view
    engine::Ref<engine::FadeGroup> GameLoading, GarageLoading;
    float GameLoadingAlphaValue = 0;
    engine::Ref<engine::GameObject> GarageModel;

    void Awake() override;
    // The language, then the starting view.
    void Start() override;
    // Holds the car in the garage and fades the overlay of the current view.
    void LateUpdate() override;

    // From the garage to the city (the driving area until the city exists).
    void OpenGame();
    // From the city into the garage.
    void OpenGarage();

    CD_OPERATIONS(GameUiController, {"OpenGame", &GameUiController::OpenGame},
                  {"OpenGarage", &GameUiController::OpenGarage})

private:
    void ShowView(bool garage);
    void PlaceNeon(float raise);

    // The driving view's fog until the weather sets it: the scene's own.
    bool sceneFog_ = false;
    engine::Vec4 sceneFogColor_{0.0f};
    float sceneFogStart_ = 0, sceneFogEnd_ = 0;
};
