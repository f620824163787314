#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/vehicle/CarStats.h"

#include <array>
#include <functional>
#include <memory>

namespace engine {
class ChaseCamera;
class Label;
class Material;
class MeshRenderer;
class Slider;
class VehicleController;
} // namespace engine

// Driving help on the player's car, next to its VehicleController: each physics step it turns the
// car's five effective stats into engine torque, braking drag, nitro push and gear ratio, helps
// the car round bends, sets the steering lock and tyre grip by drift state, scores drifts, drives
// the chase camera and sways the HUD; it puts the car back on its wheels after 2 s on its side or
// roof; after each frame it pulls the handbrake of a car standing still with no pedal pressed.
// One instance, registered as CarAssistant::instance.
//
// The game classes it touches come in through the seams below (HUD, current car, coin pop-up);
// each part is skipped while its seam is empty. The tuning follows the car the garage shows.
class CarAssistant : public engine::Component {
public:
    // Drift HUD, coin and level labels, and the HUD panel that sways with the car.
    struct Hud {
        engine::Ref<engine::GameObject> gameUiPanel;
        engine::Ref<engine::GameObject> driftSliderPanel;
        engine::Ref<engine::Label> driftText;
        engine::Ref<engine::Label> driftXText;
        engine::Ref<engine::Slider> driftSlider;
        engine::Ref<engine::Label> totalCoinText;
        engine::Ref<engine::Label> levelText;
    };
    // What the assistant reads of the current car's own data.
    struct CarData {
        float cameraHeight = 2.2f;
        float cameraDistance = 6.2f;
        engine::Ref<engine::MeshRenderer> tailLights;
        std::shared_ptr<engine::Material> lightNormal, lightBrake;
    };

    static engine::Ref<CarAssistant> instance;

    engine::Ref<engine::VehicleController> VehicleControl;
    float Speed = 0.0f;
    float BendForce = 300.0f;
    float BendForceCurrentValue = 1000.0f;
    float BendHelperTimer = 0.0f;
    float CarSpeedUpgrade = 0.0f;
    float CarBrakeUpgrade = 0.0f;
    float CarHandlingUpgrade = 0.0f;
    float CarNitroUpgrade = 0.0f;
    float CarEcuUpgrade = 0.0f;
    bool DriftMode = false;
    float DriftScore = 0.0f;
    float DriftTimer = 0.0f;
    float DriftTotalScore = 0.0f;
    int DriftMultiplier = 0;
    int TempDriftScore = 1;
    engine::Ref<engine::GameObject> CarSunLight;
    std::array<engine::Ref<engine::GameObject>, 2> DriftParticle;
    std::array<engine::Ref<engine::GameObject>, 2> DriftParticleFinal;
    float CrashTimer = 0.0f;
    engine::Ref<engine::ChaseCamera> ChaseCameraMain;
    engine::Vec2 CamHeightRandom{0.0f};
    float CamHeightTimer = 0.0f;
    float CamHeightSpeed = 0.0f;

    // The seams.
    Hud hud;
    CarData car;
    // The earned-coins pop-up of the gameplay controller (its PopupGoldTimer and
    // PopupEarnedCoinCount).
    std::function<void(int coins)> showEarnedCoins;

    // Sets the five stats from one set of effective stats.
    void SetStats(const CarStats& stats);
    // The effective stats of the garage's shown car; without a garage the factors stay as they are.
    void TuningRefresh();
    void DriftControl();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BendHelp(float dt);
    void Brakes();
    void CameraAndSteering(float dt);
    void HudSway(float dt);
    void Recovery(float dt);
    void BankChain();
};
