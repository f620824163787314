/*
 * Tunes the player's car on every physics step from its upgrade stats, speed and inputs.
 * TuningRefresh copies the stats from the garage, and FixedUpdate then runs its stages in a fixed
 * order, writing to the vehicle controller, rigid body, chase camera and HUD panel. Some stages
 * feed others through fields: CameraAndSteering sets the BendForce that BendHelp uses on the next
 * step, and the sway values move both camera and panel. LateUpdate holds a standing car in place.
 */
#include "game/vehicle/CarAssistant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/GarageController.h"

#include <cmath>

using namespace engine;

Ref<CarAssistant> CarAssistant::instance;

void CarAssistant::Awake() { RegisterSingleInstance(instance, this); }

void CarAssistant::OnDestroy() {
    // Clears the pointer only if it is this object, so another registered instance is not lost.
    if (instance.get() == this) instance = nullptr;
}

void CarAssistant::Start() {
    TuningRefresh();
    VehicleControl = GetComponent<VehicleController>();
}

void CarAssistant::SetStats(const CarStats& stats) {
    CarSpeedUpgrade = stats.speed;
    CarBrakeUpgrade = stats.brake;
    CarHandlingUpgrade = stats.handling;
    CarNitroUpgrade = stats.nitro;
    CarEcuUpgrade = stats.ecu;
}

void CarAssistant::TuningRefresh() {
    GarageController* garage = GarageController::instance.get();
    // Without a garage the current stats stay in force.
    if (!garage) return;
    const int code = garage->SelectedCarCode;
    SetStats(CarStats::Effective(garage->BaseStats(code), code));
}

void CarAssistant::FixedUpdate() {
    VehicleController* vc = VehicleControl.get();
    RigidBody* body = vc ? vc->Body() : nullptr;
    // The stages below dereference the controller and its body without checking, so they rely on
    // this return.
    if (!body) return;
    const float dt = Time::deltaTime();

    // 1. Speed.
    Speed = vc->Speed();
    // 2. Grip of the first ground material, for every car on it.
    if (auto* table = VehicleController::GroundFriction(); table && !table->empty())
        (*table)[0].sidewaysStiffness = DriftMode ? 0.82f : 1.52f;
    // 3. Bend help.
    BendHelp(dt);
    // 4. Drift scoring.
    DriftControl();
    // 5. Engine torque.
    float speed = vc->Speed();
    // Torque rises with the square of speed up to a cap set by the speed stat. Speed 100 gives
    // about 494; with a stat of 1 the cap is 1100, reached near speed 175. It never drops below
    // 200.
    vc->maxEngineTorque = std::max(std::min(speed * speed / 34.0f + 200.0f, CarSpeedUpgrade * 300.0f + 800.0f), 200.0f);
    // 6. Brakes and tail lights.
    Brakes();
    // 7. The sun rig turns with speed.
    if (CarSunLight) CarSunLight->transform().Rotate({speed / 22.0f, 0.0f, 0.0f});
    // 8. Nitro push: boost × forward × nitro stat / 24, along the driving direction.
    body->AddForce(transform().Forward() * (vc->boostInput * CarNitroUpgrade * 0.5f / 12.0f * static_cast<float>(vc->Direction())),
                   ForceMode::VelocityChange);
    // 9. Gear ratio.
    vc->finalDriveRatio = CarEcuUpgrade * 4.0f + 2.5f;
    // 10.-12. Camera sway, camera and steering by drift state.
    CameraAndSteering(dt);
    // 13. HUD panel scale and tilt.
    HudSway(dt);
    // 14. Back on the wheels.
    Recovery(dt);
}

// Pushes the car sideways into the turn. BendForceCurrentValue is a divisor, so 1000 means a weak
// push and smaller values a stronger one; it eases from 1000 towards BendForce while steering is
// held. The handbrake suspends the help without resetting its progress.
void CarAssistant::BendHelp(float dt) {
    VehicleController& vc = *VehicleControl;
    if (vc.handbrakeInput != 0.0f) return;
    float steer = vc.steerInput;
    // A NaN steer value would otherwise spread into the body's velocity.
    if (steer == 0.0f || std::isnan(steer)) {
        BendForceCurrentValue = 1000.0f;
        BendHelperTimer = 0.0f;
        return;
    }
    BendHelperTimer += dt;
    // After two seconds of unbroken steering the help drops back to its weakest and builds up
    // again.
    if (BendHelperTimer >= 2.0f) {
        BendForceCurrentValue = 1000.0f;
        BendHelperTimer = 0.0f;
        return;
    }
    BendForceCurrentValue = Mathf::Lerp(BendForceCurrentValue, BendForce, 2.0f * dt);
    // At speed 100 and full steer, a divisor of 1000 adds 0.1 per step and one of 250 adds 0.4.
    vc.Body()->AddForce(transform().Right() * Speed / BendForceCurrentValue * steer, ForceMode::VelocityChange);
}

void CarAssistant::Brakes() {
    VehicleController& vc = *VehicleControl;
    bool braking = vc.brakeInput > 0.0f || vc.handbrakeInput > 0.0f;
    // With a brake stat of 1, braking raises drag from 0.04 to 0.54. The value is written on each
    // step, so releasing the brakes restores the base drag.
    vc.Body()->SetDrag(braking ? CarBrakeUpgrade * 0.5f + 0.04f : 0.04f);
    const std::shared_ptr<Material>& wanted = braking ? car.lightBrake : car.lightNormal;
    // The material is assigned only when it differs, not on every step; a missing one leaves the
    // lights as they are.
    if (car.tailLights && wanted && car.tailLights->SharedMaterial() != wanted) car.tailLights->SetSharedMaterial(wanted);
}

void CarAssistant::CameraAndSteering(float dt) {
    VehicleController& vc = *VehicleControl;
    const float speed = vc.Speed();
    const float boost = vc.boostInput;

    // 10. Sway target.
    CamHeightSpeed = Mathf::Clamp01(speed / 100.0f + boost);
    // New sway targets come sooner the faster the car goes: after about a second at rest, half a
    // second at speed 50, and every other step once CamHeightSpeed reaches 1.
    if (CamHeightTimer > 1.0f - CamHeightSpeed) {
        CamHeightTimer = 0.0f;
        float x = Random::Range(-0.1f, 0.1f);
        CamHeightRandom = {x, Random::Range(0.0f, 0.4f)};
    } else {
        CamHeightTimer += dt;
    }

    // 11. Camera, common part.
    ChaseCamera* cam = ChaseCameraMain.get();
    if (cam) {
        cam->lateralOffset = Mathf::Lerp(cam->lateralOffset, CamHeightRandom.x, dt * CamHeightSpeed);
        cam->maximumDistanceOffset = Mathf::Lerp(cam->maximumDistanceOffset, 200.0f, dt * 222.0f);
        cam->height = car.cameraHeight;
    }

    // 12. By drift state.
    GameObject* panel = hud.gameUiPanel.get();
    // While drifting, the camera turns more loosely, tilts, and sits closer at low speed: at speed
    // 110 without boost it aims for 0.9 less than the car's own distance. The return keeps the
    // normal driving targets below from pulling against these.
    if (vc.IsDrifting()) {
        vc.highSpeedSteerAngle = Mathf::Lerp(vc.highSpeedSteerAngle, 50.0f, dt * 15.0f);
        vc.highSpeedSteerAngleAtSpeed = 200.0f;
        // The divisor for BendHelp: a handling stat of 1 gives 130 here and 250 in normal driving,
        // so the push is stronger in a drift.
        BendForce = CarHandlingUpgrade * -50.0f + 180.0f;
        if (cam) {
            cam->rotationDamping = Mathf::Lerp(cam->rotationDamping, 2.0f, dt * 0.5f);
            cam->maximumTilt = Mathf::Lerp(cam->maximumTilt, 8.0f, dt);
            cam->distance = Mathf::Lerp(cam->distance, speed / 220.0f + (car.cameraDistance - 1.4f) + boost * 1.4f, 2.0f * dt);
            cam->verticalOffset = Mathf::Lerp(cam->verticalOffset, CamHeightRandom.y / 10.0f, dt);
        }
        if (panel)
            panel->transform().SetLocalPosition(engine::Lerp(panel->transform().LocalPosition(),
                                                         {CamHeightRandom.x * 24.0f, CamHeightRandom.y * 24.0f, 0.0f}, dt * 12.0f));
        return;
    }
    // The steering angle narrows with speed: the target is 112 at rest, 72 at speed 60 and 12 from
    // 150 upwards, where the clamp holds it.
    vc.highSpeedSteerAngle = Mathf::Lerp(vc.highSpeedSteerAngle, (56.0f - Mathf::Clamp(speed / 3.0f, 0.0f, 50.0f)) * 2.0f, dt * 50.0f);
    vc.highSpeedSteerAngleAtSpeed = 200.0f;
    BendForce = CarHandlingUpgrade * -100.0f + 350.0f;
    if (cam) {
        cam->rotationDamping = Mathf::Lerp(cam->rotationDamping, 10.0f, dt * 0.5f);
        cam->maximumTilt = Mathf::Lerp(cam->maximumTilt, 0.0f, dt);
        cam->distance = Mathf::Lerp(cam->distance, car.cameraDistance + boost * 1.2f, 2.0f * dt);
    }
    // At speed 10 or below without boost, camera height and panel drift back to centre instead of
    // following the random targets.
    if (CamHeightSpeed > 0.1f) {
        float k = CamHeightSpeed + 3.0f * boost;
        if (cam) cam->verticalOffset = Mathf::Lerp(cam->verticalOffset, CamHeightRandom.y, dt * k);
        if (panel)
            panel->transform().SetLocalPosition(engine::Lerp(panel->transform().LocalPosition(),
                                                         {CamHeightRandom.x * 24.0f, CamHeightRandom.y * 24.0f, 0.0f}, dt * 8.0f * k));
    } else {
        if (cam) cam->verticalOffset = Mathf::Lerp(cam->verticalOffset, 0.0f, dt);
        if (panel) panel->transform().SetLocalPosition(engine::Lerp(panel->transform().LocalPosition(), Vec3(0.0f), dt));
    }
}

void CarAssistant::HudSway(float dt) {
    GameObject* panel = hud.gameUiPanel.get();
    if (!panel) return;
    const VehicleController& vc = *VehicleControl;
    // The panel shrinks slightly with speed and grows with boost: speed 220 gives 0.95, and a
    // boost of 1 adds 0.1.
    float s = 1.0f - vc.Speed() / 4400.0f + vc.boostInput / 10.0f;
    panel->transform().SetLocalScale(engine::Lerp(panel->transform().LocalScale(), {s, s, 1.0f}, dt * 8.0f));
    panel->transform().SetLocalEulerAngles({0.0f, Mathf::Clamp(vc.VelocityAngle() / 24.0f, -12.0f, 12.0f), 0.0f});
}

void CarAssistant::Recovery(float dt) {
    Vec3 angles = transform().LocalEulerAngles();
    // Angles are read as 0 to 360, so 290 stands for -70: the car counts as tilted when it leans
    // more than 70 degrees either way in roll or pitch.
    bool tilted = (angles.z > 70.0f && angles.z < 290.0f) || (angles.x > 70.0f && angles.x < 290.0f);
    if (!tilted) {
        CrashTimer = 0.0f;
        return;
    }
    CrashTimer += dt;
    // The tilt has to last over two seconds without a break, so a brief roll that rights itself is
    // left to physics.
    if (CrashTimer <= 2.0f) return;
    RigidBody& body = *VehicleControl->Body();
    body.SetIsKinematic(true);
    // Only the heading is kept; pitch and roll go to zero.
    transform().SetRotation(EulerToQuat({0.0f, angles.y, 0.0f}));
    body.SetIsKinematic(false);
    Vec3 forward = transform().Forward();
    // The unit forward vector replaces whatever momentum the crash left with a slow roll ahead.
    body.SetVelocity(forward);
    body.SetAngularVelocity(forward);
    CrashTimer = 0.0f;
}

void CarAssistant::LateUpdate() {
    VehicleController* vc = VehicleControl.get();
    // Sets the handbrake once the car is almost still with both pedals released, so it doesn't
    // creep. While that input stays set, BendHelp returns early and Brakes applies its drag and
    // the brake lights.
    if (vc && vc->Speed() < 1.0f && vc->gasInput == 0.0f && vc->brakeInput == 0.0f) vc->handbrakeInput = 1.0f;
}
